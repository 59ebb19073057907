#include "media/fieldreader.h"

#include <QFile>
#include <QFileInfo>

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

media::FileStatus FieldReader::open(const QString& path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        return {media::FileProblem::Missing};
    // Only a plain file: opening a named pipe waits for a writer that never
    // comes, and a device may never end.
    if (!info.isFile())
        return {media::FileProblem::NotAFile};
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return {media::FileProblem::Unreadable};
    file_ = std::move(file);
    decoder_ = cp932::Decoder();
    more();
    return {info.size() > kMaxFileBytes ? media::FileProblem::TooLong : media::FileProblem::None};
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
        const qint64 room = qMax<qint64>(0, kMaxFileBytes - file_->pos());
        const QByteArray piece = file_->read(qMin(kPieceSize, room));
        const bool last = piece.size() < kPieceSize || file_->atEnd() || file_->pos() >= kMaxFileBytes;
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

qsizetype FieldReader::separatorFrom(qsizetype from) const
{
    const QChar* const data = text_.constData();
    const qsizetype size = text_.size();
    while (from < size && !isSeparator(data[from]))
        ++from;
    return from;
}

void FieldReader::skipToSeparator()
{
    while (more()) {
        pos_ = separatorFrom(pos_);
        if (pos_ < text_.size())
            return;
    }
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

    // Whole runs of the decoded text at a time: a field far past the limit is
    // skipped without being copied.
    auto append = [&field](QStringView run) {
        field.append(run.first(qMin(run.size(), kMaxFieldLength - field.size())));
    };

    if (text_.at(pos_) == u'"') {
        ++pos_;
        bool closed = false;
        while (more()) {
            const qsizetype quote = text_.indexOf(u'"', pos_);
            const qsizetype stop = quote < 0 ? text_.size() : quote;
            append(QStringView(text_).sliced(pos_, stop - pos_));
            pos_ = stop;
            if (quote >= 0) {
                ++pos_;
                closed = true;
                break;
            }
        }
        if (closed)
            skipToSeparator();
    } else {
        // Blanks at the end are dropped; past the limit, any other character
        // keeps the whole cut field.
        qsizetype kept = 0;
        while (more()) {
            const qsizetype stop = separatorFrom(pos_);
            const QStringView run = QStringView(text_).sliced(pos_, stop - pos_);
            const qsizetype before = field.size();
            append(run);
            const qsizetype taken = field.size() - before;
            for (qsizetype i = taken; i > 0; --i) {
                if (!isBlank(run[i - 1])) {
                    kept = before + i;
                    break;
                }
            }
            if (kept < field.size()) {
                for (qsizetype i = taken; i < run.size(); ++i) {
                    if (!isBlank(run[i])) {
                        kept = field.size();
                        break;
                    }
                }
            }
            pos_ = stop;
            if (stop < text_.size())
                break;
        }
        field.truncate(kept);
    }
    takeSeparator();
    return field;
}
