/*
 * Loads the image catalogue and looks pictures up in it. ReadImgTable pulls file and key pairs
 * from a FieldReader into a table whose row 0 stays empty, and LoadImgData finds and opens the
 * file and stores that table in the Installation. loadedRows loads on the first look-up and
 * reports the outcome, and the two look-ups then scan or index rows numbered from 1.
 */
#include "media/imgcatalogue.h"

#include "media/fieldreader.h"
#include "media/locator.h"

namespace media {

ImageTable ReadImgTable(FieldReader& reader)
{
    ImageTable table;
    // Row 0 is filled first so that record n lands at row n, as ImgFileByNumber expects.
    table.column[0].append(QString());
    table.column[1].append(QString());
    int count = 0;
    while (count < kMaxImgRecords && !reader.atEnd()) {
        QString file = reader.readField();
        // A file that ends inside a record leaves that half record out.
        if (reader.atEnd())
            break;
        QString key = reader.readField();
        table.column[0].append(std::move(file));
        table.column[1].append(std::move(key));
        ++count;
    }
    // Without a record the table has no rows and stays unloaded, so the next look-up tries the
    // file again.
    if (count == 0)
        return {};
    return table;
}

Loaded<short> LoadImgData(Installation& installation)
{
    const QString path = FindDataFile(installation, QStringLiteral("ImgData.txt"));
    if (path.isEmpty())
        return {0, FileProblem::Missing};
    FieldReader reader;
    const FileStatus opened = reader.open(path);
    if (!opened)
        return {0, opened.problem};
    ImageTable table = ReadImgTable(reader);
    reader.close();
    if (!table.isLoaded())
        return {0, FileProblem::Empty};
    // At most kMaxImgRecords (32767) rows are read, so the count fits a short.
    const short count = short(table.highestRow());
    installation.ImgTable = std::move(table);
    return {count, opened.problem};
}

namespace {

// Only spaces, as the keys are written: other blanks are part of the text.
QString trimSpaces(const QString& s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s.at(begin) == u' ')
        ++begin;
    while (end > begin && s.at(end - 1) == u' ')
        --end;
    return s.mid(begin, end - begin);
}

// Loads on first use, and again while the file is missing or empty.
qsizetype loadedRows(Installation& installation)
{
    if (installation.ImgTable.isLoaded())
        return installation.ImgTable.highestRow();
    const Loaded<short> loaded = LoadImgData(installation);
    installation.report(QStringLiteral("ImgData.txt"), loaded.problem);
    return loaded.value;
}

} // namespace

QString ImgFileByName(Installation& installation, const QString& name)
{
    const qsizetype rows = loadedRows(installation);
    const ImageTable& ImgTable = installation.ImgTable;
    QString cleaned = name;
    cleaned.remove(u'(').remove(u')');
    cleaned = trimSpaces(cleaned);
    // The first key in file order that matches wins: the name "Tokyo (Tower)" becomes "Tokyo
    // Tower" and matches the key " tower ".
    for (qsizetype r = 1; r <= rows; ++r) {
        const QString key = trimSpaces(ImgTable.column[1].at(r));
        if (cleaned.contains(key, Qt::CaseInsensitive))
            return ImgTable.column[0].at(r);
    }
    return {};
}

QString ImgFileByNumber(Installation& installation, int n)
{
    const qsizetype rows = loadedRows(installation);
    if (n < 1 || n > rows)
        return {};
    return installation.ImgTable.column[0].at(n);
}

} // namespace media
