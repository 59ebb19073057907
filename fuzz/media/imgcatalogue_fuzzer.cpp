// Reads arbitrary bytes as the image catalogue and looks pictures up in it.
// The table must keep its shape, look-ups must stay in range, and no file
// name from the catalogue may lead the locator out of the program folder.
// The bytes are read from memory. The look-ups run in an installation without
// a program folder, so an unloaded table finds no file to load and costs no
// search of the disk; only the confinement check searches a real, empty one.
#include "media/cp932.h"
#include "media/fieldreader.h"
#include "media/imgcatalogue.h"
#include "media/locator.h"

#include <QBuffer>
#include <QLoggingCategory>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace media;

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "imgcatalogue_fuzzer: %s\n", what);
    std::abort();
}

const QString& programFolder()
{
    static QTemporaryDir dir;
    static const QString path = QFileInfo(dir.path()).canonicalFilePath();
    return path;
}

void checkTable(const Installation& installation, short count)
{
    const ImageTable& ImgTable = installation.ImgTable;
    if (count < 0 || count > kMaxImgRecords)
        fail("record count out of range");
    if (count == 0) {
        if (ImgTable.isLoaded())
            fail("an empty load left rows");
        return;
    }
    if (ImgTable.highestRow() != count || ImgTable.column[1].size() != ImgTable.column[0].size())
        fail("the table does not match the record count");
    if (!ImgTable.column[0].at(0).isEmpty() || !ImgTable.column[1].at(0).isEmpty())
        fail("row 0 is filled");
}

// A found file lies in the program folder or one of its subfolders. Answers
// whether the name was worth a search of the disk.
bool checkConfined(const QString& name)
{
    // A plain name can only be an entry of the folder itself; only names that
    // could climb or jump elsewhere are worth a search of the disk.
    if (name != u".." && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':'))
        return false;
    Installation installation(programFolder());
    const QString path = FindDataFile(installation, name);
    if (path.isEmpty())
        return true;
    const QString real = QFileInfo(path).canonicalFilePath();
    if (!real.isEmpty() && real != programFolder() && !real.startsWith(programFolder() + u'/'))
        fail("a catalogue name reached outside the program folder");
    return true;
}

// Qt warns about every name with a NUL in it; thousands of lines a minute
// would only slow the run down.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    // Every input is a fresh run that logs its missing files once; the lines
    // would be made only to be dropped.
    QLoggingCategory::setFilterRules(QStringLiteral("mirufone.datafiles.warning=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A fresh run for every input.
    Installation installation;
    const ImageTable& ImgTable = installation.ImgTable;

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        fail("cannot open the buffer");
    media::FieldReader reader;
    reader.readFrom(buffer);
    installation.ImgTable = ReadImgTable(reader);
    const short count = ImgTable.isLoaded() ? short(ImgTable.highestRow()) : short(0);
    checkTable(installation, count);

    // Loading is not repeated once it holds a record.
    const QString first = ImgFileByNumber(installation, 1);
    if (count > 0 && first != ImgTable.column[0].at(1))
        fail("record 1 is not the first record");
    for (int n : {INT_MIN, -1, 0, count + 1, kMaxImgRecords + 1, INT_MAX})
        if (!ImgFileByNumber(installation, n).isEmpty())
            fail("a number out of range found a file");
    ImgFileByNumber(installation, 24);

    // Names as the screens show them, and one made of the input itself.
    const QString own = cp932::decode(QByteArrayView(bytes).first(qMin<qsizetype>(size, 24)));
    for (const QString& name : {QStringLiteral("(01) ルミナーレ"), QStringLiteral("01 ルミナーレ"),
                                QStringLiteral("E.D.Issey \""), QStringLiteral("おすすめ　No.１"), QString(), own}) {
        const QString found = ImgFileByName(installation, name);
        if (!found.isEmpty() && !ImgTable.column[0].contains(found))
            fail("a name found a file that is not in the table");
    }
    if (ImgTable.isLoaded() && ImgTable.highestRow() != count)
        fail("the table was reloaded");

    // One search of the disk per input: it costs more than all the rest.
    for (qsizetype r = 1; r <= ImgTable.highestRow(); ++r)
        if (checkConfined(ImgTable.column[0].at(r)))
            break;
    return 0;
}
