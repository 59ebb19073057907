#include "media/imgcatalogue.h"

#include "media/fieldreader.h"
#include "media/locator.h"

namespace modBlendix {

ImageTable ImgTable;

void ResetImgTable()
{
    ImgTable = ImageTable{};
}

ImageTable ReadImgTable(media::FieldReader& reader)
{
    ImageTable table;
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
    if (count == 0)
        return {};
    return table;
}

short LoadImgData()
{
    const QString path = FindDataFile(QStringLiteral("ImgData.txt"));
    if (path.isEmpty())
        return 0;
    media::FieldReader reader;
    if (!reader.open(path))
        return 0;
    ImageTable table = ReadImgTable(reader);
    reader.close();
    if (!table.isLoaded())
        return 0;
    const short count = short(table.highestRow());
    ImgTable = std::move(table);
    return count;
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
qsizetype loadedRows()
{
    if (ImgTable.isLoaded())
        return ImgTable.highestRow();
    return LoadImgData();
}

} // namespace

QString ImgFileByName(const QString& name)
{
    const qsizetype rows = loadedRows();
    QString cleaned = name;
    cleaned.remove(u'(').remove(u')');
    cleaned = trimSpaces(cleaned);
    for (qsizetype r = 1; r <= rows; ++r) {
        const QString key = trimSpaces(ImgTable.column[1].at(r));
        if (cleaned.contains(key, Qt::CaseInsensitive))
            return ImgTable.column[0].at(r);
    }
    return {};
}

QString ImgFileByNumber(int n)
{
    const qsizetype rows = loadedRows();
    if (n < 1 || n > rows)
        return {};
    return ImgTable.column[0].at(n);
}

} // namespace modBlendix
