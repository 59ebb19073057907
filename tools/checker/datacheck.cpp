/*
 * Checks a program folder's data files and pictures the way the program reads them, and returns a
 * Report of findings, each with a section, severity, kind, text, subject and record. Check builds
 * a Checker whose run makes six passes in a fixed order: the fragrance catalogue, the image
 * catalogue, the display texts, their pictures, the image records and the folder layout. Later
 * passes read what earlier ones stored: the catalogue, the image table, the texts and their
 * matches. Every name the checker locates is remembered as found or missed for the last pass.
 * FormatReport prints the section-sorted findings under one heading per section and ends with a
 * count of warnings and errors.
 */
#include "datacheck.h"

#include "character/builtin.h"
#include "character/catalogue.h"
#include "character/ranking.h"
#include "impression/tiletable.h"
#include "media/fieldreader.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace datacheck {

// Any warning or error makes a report need attention; info findings alone never do.
bool Report::needsAttention() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const Finding& f) { return f.severity != Severity::Info; });
}

// Maps needsAttention to 1 and its absence to 0.
int Report::exitCode() const
{
    return needsAttention() ? 1 : 0;
}

namespace {

const QString kImgDataName = QStringLiteral("ImgData.txt");

// Joins the Japanese and the English wording with " / ", both read as UTF-8; the English parts
// that end in ": " take the detail appended after them.
QString both(const char* japanese, const char* english)
{
    return QString::fromUtf8(japanese) + QStringLiteral(" / ") + QString::fromUtf8(english);
}

QString quoted(const QString& text)
{
    // Wraps the text in corner brackets, so blanks at either end of a score or key stay visible in
    // the message.
    return QStringLiteral("「%1」").arg(text);
}

// Gives "record 3" for one number and "records 3, 7" for more; an empty list gives "records " with
// nothing after it.
QString recordList(const QList<int>& records)
{
    QStringList numbers;
    for (int r : records)
        numbers << QString::number(r);
    return (records.size() == 1 ? QStringLiteral("record ") : QStringLiteral("records "))
        + numbers.join(QStringLiteral(", "));
}

// Blanks and a sign, then a digit or a decimal point with a digit after it:
// the start that makes the score's leading number anything but 0 by default.
bool startsWithNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    auto digit = [&](qsizetype k) { return k < text.size() && text[k] >= u'0' && text[k] <= u'9'; };
    // For " -.5" the blank and the sign are skipped and ".5" qualifies; "-." and "abc" give false.
    return digit(i) || (i < text.size() && text[i] == u'.' && digit(i + 1));
}

// Trims spaces and tabs from both ends and nothing else.
QStringView stripBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.mid(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// What became of one picture name, worked out once by status() and cached by that name; a new
// status starts as Missing.
struct FileStatus {
    enum State { Ok, NoName, Refused, Missing, Unreadable } state = Missing;
    QString path;
    QString error;

    // Only Ok counts as showing; reason() gives the bilingual cause for each other state and an
    // empty string for Ok.
    bool shows() const { return state == Ok; }
    QString reason() const
    {
        switch (state) {
        case Ok: return {};
        case NoName: return both("ファイル名がありません", "no file name");
        case Refused: return both("使えない名前です", "name refused");
        case Missing: return both("ファイルがありません", "file missing");
        case Unreadable: return both("画像として読めません", "not a readable picture");
        }
        return {};
    }
};

// One text a screen may show, with the bilingual labels of the screens that show it, each label
// listed once.
struct DisplayText {
    QString text;
    QStringList shownBy;
    QList<int> matches; // records whose key occurs in the text, in file order
};

class Checker {
public:
    // The folder is made absolute before the Installation is built from it, so the located paths
    // and shown()'s relative paths share one base.
    explicit Checker(const QString& folder)
        : folder_(QDir(folder).absolutePath())
        , installation_(folder_)
    {
        report_.folder = folder_;
    }

    // The order matters: the catalogue decides which texts are collected, the image table gives
    // their matches, and every locate along the way fills found_ and missed_ for checkFolders.
    // stable_sort groups the findings by section and keeps each section's findings in the order
    // they were added.
    Report run()
    {
        checkCatalogue();
        loadImageCatalogue();
        collectDisplayTexts();
        checkPictures();
        checkRecords();
        checkFolders();
        std::stable_sort(report_.findings.begin(), report_.findings.end(),
                         [](const Finding& a, const Finding& b) { return a.section < b.section; });
        // The report is moved out of the Checker.
        return std::move(report_);
    }

private:
    // A record of 0 stands for a finding tied to no record, and an empty subject for one tied to
    // no name.
    void add(Section section, Severity severity, Kind kind, const QString& text,
             const QString& subject = {}, int record = 0)
    {
        report_.findings.append({section, severity, kind, text, subject, record});
    }

    // The subject is the same shown path that ends the text.
    void addTooLong(Section section, const QString& path)
    {
        add(section, Severity::Warning, Kind::FileTooLong,
            both("ファイルが大きすぎるため先頭 4 MiB だけを読みます", "file too long, only its first 4 MiB are read: ")
                + shown(path),
            shown(path));
    }

    // Paths appear relative to the program folder and with the platform's separators, for example
    // Images\a.jpg on Windows.
    QString shown(const QString& path) const
    {
        return QDir::toNativeSeparators(QDir(folder_).relativeFilePath(path));
    }

    // Each look-up starts as the program's first would, so that the result
    // does not depend on the order this checker happens to ask in.
    QString locate(const QString& name)
    {
        installation_.DataFolder.clear();
        const QString path = media::FindDataFile(installation_, name);
        // A name that is not found goes into missed_, and a found one is mapped to its path in
        // found_; checkFolders reads both.
        if (path.isEmpty())
            missed_ << name;
        else
            found_.insert(name, path);
        return path;
    }

    // ---- the fragrance catalogue ------------------------------------------

    void checkCatalogue()
    {
        using namespace character;
        const Section s = Section::Catalogue;
        // ReadCatalogueFile reads through installation_, so its DataFolder is cleared for the same
        // fresh start that locate gives.
        installation_.DataFolder.clear();
        // What the questionnaire will rank against, and why when not the file.
        media::Loaded<Catalogue> loaded = ReadCatalogueFile(installation_);
        // catalogue_ keeps whatever the load returned; only catalogueFromFile_, set further down,
        // tells the later passes that the file is in use.
        catalogue_ = std::move(loaded.value);
        const QString path = locate(CatalogueFileName);
        // A missing file is info only: running on the built-in table is a normal setup.
        if (loaded.problem == media::FileProblem::Missing) {
            add(s, Severity::Info, Kind::CatalogueBuiltIn,
                both("カタログファイルがないので内蔵の表を使います",
                     "no KosuiDataJN.txt: the questionnaire uses its built-in table"));
            return;
        }
        // Any failure other than Empty is an error and ends the pass; Empty waits until after the
        // count so that its message can give the number of records.
        if (!loaded && loaded.problem != media::FileProblem::Empty) {
            add(s, Severity::Error, Kind::CatalogueUnreadable,
                both("カタログファイルが読めないので内蔵の表を使います",
                     "KosuiDataJN.txt cannot be read, the questionnaire uses its built-in table: ")
                    + shown(path) + QStringLiteral(" (%1)").arg(media::describe(loaded.problem)),
                shown(path));
            return;
        }
        // The file is read again field by field, to count its records and to spot a last record
        // that is cut short.
        media::FieldReader reader;
        reader.open(path); // read above: it opens
        qint64 fields = 0;
        // Stays true until the first non-empty field at or past field BaseCount * ColumnCount.
        bool emptyAfterLast = true; // nothing but empty fields past the 24th record
        while (!reader.atEnd()) {
            const QString field = reader.readField();
            if (fields >= qint64(BaseCount) * ColumnCount && !field.isEmpty())
                emptyAfterLast = false;
            ++fields;
        }
        // Records round up: with 6 columns, 145 fields make (145 + 5) / 6 = 25 records, and 145 %
        // 6 = 1 field lies in the last one.
        const qint64 records = (fields + ColumnCount - 1) / ColumnCount;
        const int lastFields = int(fields % ColumnCount);
        if (loaded.problem == media::FileProblem::Empty) { // fewer than three records
            add(s, Severity::Error, Kind::CatalogueTooFew,
                both("レコードが3件未満なので内蔵の表を使います",
                     "fewer than 3 records, the questionnaire uses its built-in table: ")
                    + QStringLiteral("%1 (%2 records)").arg(shown(path)).arg(records),
                shown(path));
            return;
        }
        // From here on the file is what the questionnaire uses, and collectDisplayTexts takes its
        // texts.
        catalogueFromFile_ = true;
        add(s, Severity::Info, Kind::CatalogueFile,
            both("質問はこのカタログファイルを使います", "the questionnaire uses this catalogue file: ")
                + shown(path),
            shown(path));
        if (loaded.problem == media::FileProblem::TooLong)
            addTooLong(s, path);
        // At most BaseCount records are read, so a file with 25 records reports 24.
        const int used = int(std::min<qint64>(records, BaseCount));
        add(s, Severity::Info, Kind::CatalogueRecords,
            both("読み込むレコード数", "records read: ") + QString::number(used));
        // Records past the 24th are info when every field in them is empty, as with blank lines at
        // the end, and a warning otherwise.
        if (records > BaseCount && emptyAfterLast)
            add(s, Severity::Info, Kind::IgnoredRecords,
                both("24件目の後の空行は無視されます", "empty lines after the 24th record are ignored"),
                {}, BaseCount + 1);
        else if (records > BaseCount)
            add(s, Severity::Warning, Kind::IgnoredRecords,
                both("25件目以降のレコードは無視されます", "records past the 24th are ignored: ")
                    + (records == BaseCount + 1 ? QStringLiteral("record 25")
                                                : QStringLiteral("records 25 to %1").arg(records)),
                {}, BaseCount + 1);
        else if (records < BaseCount)
            add(s, Severity::Info, Kind::CatalogueShort,
                both("レコードが24件未満です",
                     "fewer than 24 records: only these can be recommended, and the empty rows count as scores of 0 in the column statistics: ")
                    + QStringLiteral("%1 records").arg(records));
        // A cut-short last record is reported only when it lies among the records read; one past
        // the 24th is covered by the ignored-records finding.
        if (lastFields != 0 && records <= BaseCount)
            add(s, Severity::Warning, Kind::MissingFields,
                both("レコードの項目が足りません", "record with missing fields, the rest are empty: ")
                    + QStringLiteral("record %1 has %2 of 6 fields").arg(records).arg(lastFields),
                {}, int(records));

        // Each score cell of the loaded table is checked, except the columns of the cut-short
        // record past its last field.
        for (int r = 1; r <= catalogue_.rowCount; ++r) {
            for (int c = FirstScoreColumn; c <= LastScoreColumn; ++c) {
                if (r == records && lastFields != 0 && c > lastFields)
                    continue; // reported as missing fields
                checkScore(r, c, catalogue_.cell(r, c));
            }
        }
        // A column whose spread flag is false cannot change the ranking; spread is indexed from 0,
        // hence c - 1, and the question number counts from the first score column.
        const ColumnStatistics statistics = ComputeColumnStatistics(catalogue_);
        for (int c = FirstScoreColumn; c <= LastScoreColumn; ++c) {
            if (statistics.spread[c - 1])
                continue;
            add(s, Severity::Warning, Kind::NoSpread,
                both("点数に差がないため、この質問は順位に効きません",
                     "score column without spread, this question does not affect the ranking: ")
                    + QStringLiteral("question %1 (column %2)").arg(c - FirstScoreColumn + 1).arg(c),
                QString::number(c));
        }
    }

    void checkScore(int record, int column, const QString& text)
    {
        const Section s = Section::Catalogue;
        const QString where = QStringLiteral("record %1, question %2: %3")
                                  .arg(record)
                                  .arg(column - character::FirstScoreColumn + 1)
                                  .arg(quoted(text));
        // The value the program ranks with, used here for the trailing-text message and the range
        // check.
        const double value = character::LeadingNumber(text);
        // Without a leading number the score counts as 0, and the trailing-text and range checks
        // are skipped.
        if (!startsWithNumber(text)) {
            add(s, Severity::Warning, Kind::ScoreNotNumber,
                both("点数が数値ではありません（0として扱われます）",
                     "score is not a number and counts as 0: ") + where,
                text, record);
            return;
        }
        bool plain = false;
        // A full C-locale parse of the blank-trimmed text tells a clean number from one with text
        // after it: "3 pts" passes startsWithNumber but fails here, and the message gives the
        // value LeadingNumber took.
        QLocale::c().toDouble(stripBlanks(text), &plain);
        if (!plain) {
            add(s, Severity::Warning, Kind::ScoreTrailingText,
                both("点数の数値の後に文字があります", "text after the score's number: ") + where
                    + QStringLiteral(" counts as %1").arg(value),
                text, record);
            return;
        }
        // Only clean numbers reach the range check, so "7x" is reported for its trailing text but
        // not for its range.
        if (value < 1 || value > 5)
            add(s, Severity::Warning, Kind::ScoreOutOfRange,
                both("点数が1～5の範囲外です", "score outside 1 to 5: ") + where, text, record);
    }

    // ---- the image catalogue ------------------------------------------------

    void loadImageCatalogue()
    {
        const Section s = Section::Records;
        // LoadImgData fills installation_.ImgTable, so the table is emptied first and copied into
        // table_ afterwards; records_ is the record count the load returned.
        installation_.ImgTable = {};
        installation_.DataFolder.clear();
        const media::Loaded<short> loaded = media::LoadImgData(installation_);
        records_ = loaded.value;
        table_ = installation_.ImgTable;
        const QString path = locate(kImgDataName);
        if (loaded.problem == media::FileProblem::Missing) {
            add(s, Severity::Error, Kind::ImgDataMissing,
                both("ImgData.txt がないので香りの画像は表示されません",
                     "no ImgData.txt: no fragrance picture is shown"));
            return;
        }
        // Empty is kept out of this case and gets its own finding below.
        if (!loaded && loaded.problem != media::FileProblem::Empty) {
            add(s, Severity::Error, Kind::ImgDataUnreadable,
                both("ImgData.txt が読めないので香りの画像は表示されません",
                     "ImgData.txt cannot be read, no fragrance picture is shown: ") + shown(path)
                    + QStringLiteral(" (%1)").arg(media::describe(loaded.problem)),
                shown(path));
            return;
        }
        if (loaded.problem == media::FileProblem::Empty) {
            add(s, Severity::Error, Kind::ImgDataEmpty,
                both("ImgData.txt にレコードがないので香りの画像は表示されません",
                     "ImgData.txt holds no record, no fragrance picture is shown: ") + shown(path),
                shown(path));
            return;
        }
        // The fields are counted again, two to a record, to find records beyond what the load
        // keeps and a last record with a file name but no key.
        media::FieldReader reader;
        reader.open(path); // read above: it opens
        qint64 fields = 0;
        QString last;
        while (!reader.atEnd()) {
            last = reader.readField();
            ++fields;
        }
        add(s, Severity::Info, Kind::ImgDataFile,
            both("画像カタログファイル", "image catalogue file: ") + shown(path), shown(path));
        if (loaded.problem == media::FileProblem::TooLong)
            addTooLong(s, path);
        add(s, Severity::Info, Kind::ImgDataRecords,
            both("読み込むレコード数", "records read: ") + QString::number(records_));
        // Above kMaxImgRecords, the records from kMaxImgRecords + 1 to fields / 2 are dropped; an
        // odd field count is reported only when there are not too many records.
        if (fields / 2 > media::kMaxImgRecords) {
            add(s, Severity::Warning, Kind::TooManyRecords,
                both("レコードが多すぎるため残りは無視されます", "too many records, the rest are ignored: ")
                    + QStringLiteral("records %1 to %2").arg(media::kMaxImgRecords + 1).arg(fields / 2),
                {}, media::kMaxImgRecords + 1);
        } else if (fields % 2 != 0) {
            // An odd count whose last field is empty is a blank line at the end; otherwise the
            // lone field is a file name without a key, numbered records_ + 1.
            if (last.isEmpty())
                add(s, Severity::Info, Kind::BlankLineAtEnd,
                    both("最後の空行は無視されます", "a blank line at the end is ignored"));
            else
                add(s, Severity::Warning, Kind::HalfRecord,
                    both("最後のレコードにキーがないので無視されます",
                         "the last record has a file name but no key and is ignored: ") + last,
                    last, records_ + 1);
        }
    }

    // Every record whose key occurs in the text, found by the image
    // catalogue's own look-up: the winner is taken out (a key with a
    // parenthesis never matches) and the look-up asked again.
    QList<int> matchingRecords(const QString& text)
    {
        QList<int> found;
        if (records_ == 0)
            return found;
        // Works on a copy whose file column holds each record's own number, so ImgFileByName
        // returns the matching record instead of a file name. If records 2 and 5 both match, the
        // first pass returns 2, record 2's key becomes "(" and the next pass returns 5.
        media::ImageTable probe = table_;
        for (qsizetype r = 1; r <= probe.highestRow(); ++r)
            probe.column[0][r] = QString::number(r);
        for (;;) {
            installation_.ImgTable = probe;
            const int r = media::ImgFileByName(installation_, text).toInt();
            // Stops when nothing matches, since toInt gives 0 for a result that is no number, or
            // when a record already taken comes back, which keeps the loop finite.
            if (r <= 0 || found.contains(r))
                break;
            found << r;
            probe.column[1][r] = QStringLiteral("(");
        }
        // The real table goes back, so that later look-ups see the true file names.
        installation_.ImgTable = table_;
        return found;
    }

    // Empty texts are dropped; a text seen before only gains the new screen and keeps its first
    // place in texts_.
    void addText(const QString& text, const QString& screen)
    {
        if (text.isEmpty())
            return;
        for (DisplayText& t : texts_) {
            if (t.text == text) {
                if (!t.shownBy.contains(screen))
                    t.shownBy << screen;
                return;
            }
        }
        texts_.append({text, {screen}, {}});
    }

    void collectDisplayTexts()
    {
        const QString questionnaire = both("性格診断", "questionnaire");
        const QString list = both("イメージの一覧", "impression lists");
        // The built-in first texts and the impression base entries come first, then the file's
        // first texts, the built-in second texts, the file's second texts and last each tile's
        // perfumes; this order is the order of the picture findings.
        const auto& builtIn = character::BuiltInCatalogue();
        for (int b = 1; b <= character::BaseCount; ++b) {
            addText(builtIn[b - 1][0], questionnaire);
            addText(impression::BaseEntry(b), list);
        }
        if (catalogueFromFile_) {
            for (int r = 1; r <= catalogue_.rowCount; ++r)
                addText(catalogue_.cell(r, 1), questionnaire);
        }
        for (int b = 1; b <= character::BaseCount; ++b)
            addText(builtIn[b - 1][1], questionnaire);
        if (catalogueFromFile_) {
            for (int r = 1; r <= catalogue_.rowCount; ++r)
                addText(catalogue_.cell(r, 2), questionnaire);
        }
        for (const impression::Tile& tile : impression::Tiles())
            for (const QString& perfume : tile.perfumes)
                addText(perfume, list);
        // With the built-in table the questionnaire shows the built-in texts
        // only; with a file it shows the file's.
        if (catalogueFromFile_) {
            // With the file in use, a text the file does not hold loses the questionnaire label,
            // and a text left with no screen is removed, such as a built-in name that neither the
            // file nor the impression lists contain.
            for (DisplayText& t : texts_) {
                bool inFile = false;
                for (int r = 1; r <= catalogue_.rowCount && !inFile; ++r)
                    inFile = catalogue_.cell(r, 1) == t.text || catalogue_.cell(r, 2) == t.text;
                if (!inFile)
                    t.shownBy.removeAll(questionnaire);
            }
            texts_.erase(std::remove_if(texts_.begin(), texts_.end(),
                                        [](const DisplayText& t) { return t.shownBy.isEmpty(); }),
                         texts_.end());
        }
        // Matches are worked out last, once for each remaining text, and checkPictures and
        // checkRecords read them.
        for (DisplayText& t : texts_)
            t.matches = matchingRecords(t.text);
    }

    // ---- pictures -------------------------------------------------------------

    const FileStatus& status(const QString& fileName)
    {
        // Results are cached by name, so each file is located and decoded at most once.
        auto it = statuses_.find(fileName);
        if (it != statuses_.end())
            return *it;
        FileStatus st;
        // The checks go in order: empty name, refused name, not found, not decodable; a refused
        // name never reaches locate, so it is neither found nor missed.
        if (fileName.isEmpty()) {
            st.state = FileStatus::NoName;
        } else if (media::IsRefusedName(fileName)) {
            st.state = FileStatus::Refused;
        } else {
            st.path = locate(fileName);
            if (st.path.isEmpty()) {
                st.state = FileStatus::Missing;
            } else {
                // As the picture display reads it, allocation limit included.
                QImageReader reader(st.path);
                const QImage image = reader.read();
                if (image.isNull()) {
                    st.state = FileStatus::Unreadable;
                    // The decoder's message is kept for the findings on fixed pictures and on
                    // records.
                    st.error = reader.errorString();
                } else {
                    st.state = FileStatus::Ok;
                }
            }
        }
        return *statuses_.insert(fileName, st);
    }

    void checkPictures()
    {
        const Section s = Section::Pictures;
        // ImgFileByName reads installation_.ImgTable, so the real table is set back before the
        // look-ups.
        installation_.ImgTable = table_;
        for (const DisplayText& t : texts_) {
            const QString screens = QStringLiteral(" (%1)").arg(t.shownBy.join(QStringLiteral(", ")));
            // Each look-up starts from a cleared DataFolder, as locate's do.
            installation_.DataFolder.clear();
            const QString file = media::ImgFileByName(installation_, t.text);
            // A text with no matching record gets no picture; otherwise the finding names the
            // first match, the record that wins the look-up.
            if (t.matches.isEmpty()) {
                add(s, Severity::Warning, Kind::NoPicture,
                    both("画像がつきません", "no picture: ") + quoted(t.text) + screens, t.text);
                continue;
            }
            const int r = t.matches.first();
            const QString target = QStringLiteral("%1 → %2 (record %3)").arg(quoted(t.text), file).arg(r);
            const FileStatus& st = status(file);
            if (st.shows())
                add(s, Severity::Info, Kind::Picture, both("画像", "picture: ") + target + screens, t.text, r);
            else
                add(s, Severity::Warning, Kind::PictureNotShown,
                    both("画像が表示されません", "picture will not show: ") + target + QStringLiteral(": ")
                        + st.reason() + screens,
                    t.text, r);
        }
        // Lucky numbers go by position: number n needs record n, so with 20 records the numbers 21
        // to 24 get no picture.
        for (int n = 1; n <= character::BaseCount; ++n) {
            const QString number = QStringLiteral("ラッキー番号 %1 / lucky number %1").arg(n);
            if (n > records_) {
                add(s, Severity::Warning, Kind::NoPicture,
                    both("画像がつきません", "no picture: ") + number
                        + QStringLiteral(" (no record %1)").arg(n),
                    QString::number(n), n);
                continue;
            }
            const QString file = media::ImgFileByNumber(installation_, n);
            const FileStatus& st = status(file);
            const QString target = QStringLiteral("%1 → %2").arg(number, file);
            if (st.shows())
                add(s, Severity::Info, Kind::Picture, both("画像", "picture: ") + target, QString::number(n), n);
            else
                add(s, Severity::Warning, Kind::PictureNotShown,
                    both("画像が表示されません", "picture will not show: ") + target + QStringLiteral(": ")
                        + st.reason(),
                    QString::number(n), n);
        }
        // Two files the screens use whatever the catalogue says; when they do not show, the
        // decoder's error is added where there is one.
        const struct { const char* name; const char* ja; const char* en; } fixed[] = {
            {"Wall.jpg", "ラッキー画面の背景", "lucky draw's wall"},
            {"mirufone.ico", "押されたタイルの印", "mark on a pressed tile"},
        };
        for (const auto& f : fixed) {
            const QString name = QString::fromLatin1(f.name);
            const FileStatus& st = status(name);
            const QString what = QStringLiteral("%1 (%2)").arg(name, both(f.ja, f.en));
            if (st.shows())
                add(s, Severity::Info, Kind::FixedPicture, both("画像", "picture: ") + what, name);
            else
                add(s, Severity::Warning, Kind::FixedPictureBad,
                    both("画像が表示されません", "picture will not show: ") + what + QStringLiteral(": ")
                        + st.reason() + (st.error.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(st.error)),
                    name);
        }
    }

    // ---- records ----------------------------------------------------------------

    void checkRecords()
    {
        const Section s = Section::Records;
        // Without records there is nothing to check here; the image catalogue pass has already
        // reported why.
        if (records_ == 0)
            return;
        // column[1] holds the keys and column[0] the file names, indexed by record from 1.
        const auto key = [this](int r) { return table_.column[1].at(r); };
        const auto file = [this](int r) { return table_.column[0].at(r); };
        // Only spaces are trimmed from either end, so a key made of tabs is not empty here.
        const auto trimmedKey = [&](int r) {
            QString k = key(r);
            while (k.startsWith(u' '))
                k.remove(0, 1);
            while (k.endsWith(u' '))
                k.chop(1);
            return k;
        };
        const QString luckyOnly = QStringLiteral(" (%1)").arg(both("ラッキー番号でのみ使われます", "used by its lucky number only"));

        // Display texts that several records match: the first one wins.
        int firstEmptyKey = 0;
        // Only the first empty key is remembered; it matches every text, so keeping it out of the
        // shadowing findings leaves those about real keys.
        for (int r = 1; r <= records_ && !firstEmptyKey; ++r)
            if (trimmedKey(r).isEmpty())
                firstEmptyKey = r;
        for (const DisplayText& t : texts_) {
            // A text won by the empty-key record is skipped altogether; where that record only
            // loses, it is left out of the losers below.
            if (t.matches.size() < 2 || t.matches.first() == firstEmptyKey)
                continue; // an empty key is reported once, below
            const int winner = t.matches.first();
            QStringList losers;
            bool sameFile = true;
            for (qsizetype i = 1; i < t.matches.size(); ++i) {
                const int r = t.matches.at(i);
                if (r == firstEmptyKey)
                    continue;
                losers << QStringLiteral("record %1 (key %2, %3)").arg(r).arg(quoted(key(r)), file(r));
                sameFile = sameFile && file(r) == file(winner);
            }
            if (losers.isEmpty())
                continue;
            // Records that all name the same file show the same picture whichever wins, so that
            // case is info; differing files are a warning.
            add(s, sameFile ? Severity::Info : Severity::Warning, Kind::Shadowed,
                (sameFile ? both("複数のレコードが一致します（同じ画像）", "several records match, all with the same picture: ")
                          : both("前のレコードが後のレコード用の表示名を取ります",
                                 "an earlier record captures a display text: "))
                    + QStringLiteral("%1 gets record %2 (key %3, %4), not %5")
                          .arg(quoted(t.text))
                          .arg(winner)
                          .arg(quoted(key(winner)), file(winner), losers.join(QStringLiteral(", "))),
                t.text, winner);
        }

        for (int r = 1; r <= records_; ++r) {
            const QString k = key(r);
            // Records up to BaseCount also serve the lucky numbers, so their unusable keys are
            // noted as used that way only.
            const QString tail = r <= character::BaseCount ? luckyOnly : QString();
            // Each record gets at most one finding: an empty key first, then parentheses, which
            // never match as matchingRecords relies on, then a key no text matches.
            if (trimmedKey(r).isEmpty()) {
                add(s, Severity::Error, Kind::EmptyKey,
                    both("キーが空なので全ての表示名に一致します", "empty key matches every display text: ")
                        + QStringLiteral("record %1 (%2)").arg(r).arg(file(r)),
                    k, r);
            } else if (k.contains(u'(') || k.contains(u')')) {
                add(s, Severity::Warning, Kind::NeverMatches,
                    both("キーに括弧があるので一致しません", "key with parentheses never matches: ")
                        + QStringLiteral("record %1, key %2").arg(r).arg(quoted(k)) + tail,
                    k, r);
            } else if (std::none_of(texts_.begin(), texts_.end(),
                                    [r](const DisplayText& t) { return t.matches.contains(r); })) {
                add(s, Severity::Info, Kind::UnusedKey,
                    both("どの表示名にも一致しません", "key matches no display text: ")
                        + QStringLiteral("record %1, key %2").arg(r).arg(quoted(k)) + tail,
                    k, r);
            }
        }

        // Picture files, once each, in the order the file first names them.
        QStringList order;
        // order keeps the first appearance, since QHash iterates in no set order: files a, b, a
        // for records 1 to 3 give a (records 1, 3), then b (record 2).
        QHash<QString, QList<int>> recordsOf;
        for (int r = 1; r <= records_; ++r) {
            if (!recordsOf.contains(file(r)))
                order << file(r);
            recordsOf[file(r)] << r;
        }
        for (const QString& name : order) {
            const QList<int>& rs = recordsOf[name];
            // Statuses from checkPictures are reused, and the finding carries the first record
            // that names the file.
            const FileStatus& st = status(name);
            const QString which = QStringLiteral(" (%1)").arg(recordList(rs));
            switch (st.state) {
            case FileStatus::Ok:
                break;
            case FileStatus::NoName:
                add(s, Severity::Warning, Kind::NoFileName,
                    both("ファイル名がありません", "record names no file:") + which, name, rs.first());
                break;
            case FileStatus::Refused:
                add(s, Severity::Error, Kind::UnsafeName,
                    both("データフォルダーの外を指す名前は使えません", "name refused, it leaves the data folders: ")
                        + name + which,
                    name, rs.first());
                break;
            case FileStatus::Missing:
                add(s, Severity::Error, Kind::PictureMissing,
                    both("画像がありません", "picture file missing: ") + name + which, name, rs.first());
                break;
            case FileStatus::Unreadable:
                add(s, Severity::Error, Kind::NotAPicture,
                    both("画像として読めません", "not a readable picture: ") + name + which
                        + (st.error.isEmpty() ? QString() : QStringLiteral(": ") + st.error),
                    name, rs.first());
                break;
            }
        }
    }

    // ---- folders ------------------------------------------------------------------

    // A file found only in the program folder is missed once the locator has
    // moved to a subfolder: after finding a file there, or after any miss
    // while the program folder has subfolders.
    void checkFolders()
    {
        QStringList atTop;
        QString trigger;
        // Both sides go through cleanPath, so a trailing separator or a "." segment does not split
        // equal folders.
        const QString top = QDir::cleanPath(folder_);
        // found_ is sorted by name, so trigger ends as the first name, alphabetically, found
        // outside the top folder, and the reason stays the same from run to run.
        for (auto it = found_.cbegin(); it != found_.cend(); ++it) {
            const QString parent = QDir::cleanPath(QFileInfo(it.value()).absolutePath());
            if (parent == top)
                atTop << it.key();
            else if (trigger.isEmpty() || it.key() < trigger)
                trigger = it.key();
        }
        if (atTop.isEmpty())
            return;
        QString because;
        // A file found in a subfolder is reason enough; otherwise a miss counts only when the top
        // folder has subfolders, and the alphabetically first miss is named.
        if (!trigger.isEmpty()) {
            because = QStringLiteral("%1 lies in %2").arg(trigger, shown(QFileInfo(found_.value(trigger)).absolutePath()));
        } else if (!missed_.isEmpty()
                   && !QDir(folder_).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty()) {
            QStringList misses(missed_.begin(), missed_.end());
            misses.sort();
            because = QStringLiteral("%1 is missing").arg(misses.first());
        }
        if (because.isEmpty())
            return;
        atTop.sort();
        // At most five names are spelled out, so seven give five and "and 2 more"; the subject
        // keeps all of them, joined by commas.
        QStringList shownNames = atTop.mid(0, 5);
        if (atTop.size() > 5)
            shownNames << QStringLiteral("and %1 more").arg(atTop.size() - 5);
        add(Section::Records, Severity::Warning, Kind::OutsideProgramFolder,
            both("プログラムのフォルダーにあるファイルは、サブフォルダーを探した後は見つかりません",
                 "files in the program folder are not found once the program has searched a subfolder (")
                + because + QStringLiteral("): ") + shownNames.join(QStringLiteral(", ")),
            atTop.join(u','));
    }

    QString folder_;
    Report report_;
    character::Catalogue catalogue_;
    bool catalogueFromFile_ = false;
    media::Installation installation_; // the checker's own, as the program's at start
    media::ImageTable table_;
    int records_ = 0;
    QList<DisplayText> texts_;
    QHash<QString, FileStatus> statuses_;
    QMap<QString, QString> found_; // name -> path, sorted by name
    QSet<QString> missed_;
};

// The bracketed bilingual prefix for each severity; the final empty string is returned only for a
// value outside the three cases.
const char* tag(Severity severity)
{
    switch (severity) {
    case Severity::Info: return "[情報 info]";
    case Severity::Warning: return "[注意 warning]";
    case Severity::Error: return "[エラー error]";
    }
    return "";
}

} // namespace

// Each call builds a fresh Checker, so nothing carries over from one check to the next.
Report Check(const QString& programFolder)
{
    return Checker(programFolder).run();
}

QString FormatLine(const Finding& finding)
{
    return QString::fromUtf8(tag(finding.severity)) + u' ' + finding.text;
}

QStringList FormatReport(const Report& report)
{
    QStringList lines;
    lines << both("フォルダー", "folder: ") + QDir::toNativeSeparators(report.folder);
    // Indexed by the section's int value, in the order the sections are sorted.
    const char* headings[][2] = {
        {"香水カタログ (KosuiDataJN.txt)", "fragrance catalogue"},
        {"表示名と画像", "pictures of the display texts and lucky numbers"},
        {"画像カタログ (ImgData.txt)", "image catalogue records and picture files"},
    };
    int section = -1;
    int warnings = 0, errors = 0;
    // The findings arrive grouped by section, so a blank line and a heading are written each time
    // the section changes.
    for (const Finding& f : report.findings) {
        if (int(f.section) != section) {
            section = int(f.section);
            lines << QString() << QStringLiteral("== %1 ==").arg(both(headings[section][0], headings[section][1]));
        }
        lines << FormatLine(f);
        // Each comparison adds 1 when true and 0 when false.
        warnings += f.severity == Severity::Warning;
        errors += f.severity == Severity::Error;
    }
    lines << QString();
    // The summary counts warnings and errors only; info findings are listed but never counted.
    if (report.needsAttention())
        lines << QStringLiteral("要確認 %1 件（エラー %2、注意 %3） / %1 findings need attention (%2 errors, %3 warnings)")
                     .arg(errors + warnings)
                     .arg(errors)
                     .arg(warnings);
    else
        lines << both("確認が必要なことはありません", "nothing needs attention");
    return lines;
}

} // namespace datacheck
