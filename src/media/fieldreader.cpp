#include "media/fieldreader.h"

#include <QFile>

namespace {

constexpr qint64 kPieceSize = 64 * 1024;

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isSeparator(QChar c)
{
    return c == u',' || isLineEnd(c);
}

} // namespace

FieldReader::FieldReader() = default;
FieldReader::~FieldReader() = default;
FieldReader::FieldReader(FieldReader&&) noexcept = default;
FieldReader& FieldReader::operator=(FieldReader&&) noexcept = default;

FieldReader FieldReader::fromText(QString text)
{
    FieldReader r;
    r.text_ = std::move(text);
    return r;
}

bool FieldReader::open(const QString& path)
{
    close();
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    file_ = std::move(file);
    decoder_ = cp932::Decoder();
    more();
    return true;
}

void FieldReader::close()
{
    file_.reset();
    text_.clear();
    pos_ = 0;
}

bool FieldReader::more()
{
    while (pos_ >= text_.size()) {
        if (!file_)
            return false;
        const QByteArray piece = file_->read(kPieceSize);
        const bool last = piece.size() < kPieceSize || file_->atEnd();
        text_ = decoder_.decode(piece, last);
        pos_ = 0;
        if (last || piece.isEmpty())
            file_.reset(); // read to the end: close at once
    }
    return true;
}

bool FieldReader::atEnd() const
{
    // more() runs after every step, so unread text is in text_ when any is left.
    return pos_ >= text_.size() && !file_;
}

void FieldReader::skipToSeparator()
{
    while (more() && !isSeparator(text_.at(pos_)))
        ++pos_;
}

void FieldReader::takeSeparator()
{
    if (!more())
        return;
    const QChar c = text_.at(pos_++);
    if (c == u'\r' && more() && text_.at(pos_) == u'\n')
        ++pos_;
    more();
}

QString FieldReader::readField()
{
    QString field;
    while (more() && isBlank(text_.at(pos_)))
        ++pos_;
    if (!more())
        return field;

    auto append = [&field](QChar c) {
        if (field.size() < kMaxFieldLength)
            field.append(c);
    };

    if (text_.at(pos_) == u'"') {
        ++pos_;
        bool closed = false;
        while (more()) {
            const QChar c = text_.at(pos_++);
            if (c == u'"') {
                closed = true;
                break;
            }
            append(c);
        }
        if (closed)
            skipToSeparator();
    } else {
        qsizetype kept = 0; // length without trailing blanks
        while (more() && !isSeparator(text_.at(pos_))) {
            const QChar c = text_.at(pos_++);
            append(c);
            if (!isBlank(c))
                kept = field.size();
        }
        field.truncate(kept);
    }
    takeSeparator();
    return field;
}
