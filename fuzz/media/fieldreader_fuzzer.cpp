// Decodes arbitrary bytes as code page 932 and reads them as fields, as
// decoded text and from a device, checking that every way of reading agrees.
#include "media/cp932.h"
#include "media/fieldreader.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using media::FieldReader;

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "fieldreader_fuzzer: %s\n", what);
    std::abort();
}

QStringList readAll(FieldReader& reader, qsizetype limit)
{
    QStringList fields;
    while (!reader.atEnd()) {
        // Every field takes at least one character; more fields than
        // characters would mean the reader stopped moving.
        if (fields.size() > limit)
            fail("the reader does not advance");
        fields.append(reader.readField());
        if (fields.last().size() > FieldReader::kMaxFieldLength)
            fail("a field is longer than the limit");
    }
    if (!reader.readField().isEmpty())
        fail("a field after the end");
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cp932::decode(bytes);

    // Bytes below 0x80 are themselves, wherever they stand.
    bool ascii = true;
    for (char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && text != QString::fromLatin1(bytes))
        fail("ASCII does not decode to itself");

    // A stream cut anywhere decodes as the whole does.
    if (size > 0) {
        const qsizetype cut = data[0] % (size + 1);
        cp932::Decoder decoder;
        const QString pieces = decoder.decode(QByteArrayView(bytes).first(cut), false)
            + decoder.decode(QByteArrayView(bytes).sliced(cut), true);
        if (pieces != text)
            fail("a cut stream decodes differently");
    }

    FieldReader memory = FieldReader::fromText(text);
    const QStringList fromText = readAll(memory, text.size());

    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        fail("cannot open the buffer");
    FieldReader device;
    device.readFrom(buffer);
    if (readAll(device, text.size()) != fromText)
        fail("a device and decoded text read differently");
    return 0;
}
