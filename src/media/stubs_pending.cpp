// Placeholders until the code page 932 decoder and the field reader land.
#include "media/cp932.h"
#include "media/fieldreader.h"

namespace cp932 {
QString decode(QByteArrayView bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); }
QByteArray encode(QStringView text) { return text.toLatin1(); }
} // namespace cp932

FieldReader FieldReader::fromText(QString text)
{
    FieldReader r;
    r.text_ = std::move(text);
    return r;
}
bool FieldReader::open(const QString&) { return false; }
bool FieldReader::atEnd() const { return pos_ >= text_.size(); }
QString FieldReader::readField()
{
    pos_ = text_.size();
    return {};
}
