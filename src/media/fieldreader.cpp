#include "media/fieldreader.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace media {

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

// By hand, because a moved-from reader must not keep reading the device.
FieldReader::FieldReader(FieldReader&& other) noexcept
    : text_(std::move(other.text_))
    , pos_(std::exchange(other.pos_, 0))
    , ownFile_(std::move(other.ownFile_))
    , device_(std::exchange(other.device_, nullptr))
    , bytesRead_(std::exchange(other.bytesRead_, 0))
    , decoder_(std::move(other.decoder_))
{
}

FieldReader& FieldReader::operator=(FieldReader&& other) noexcept
{
    if (this != &other) {
        text_ = std::move(other.text_);
        pos_ = std::exchange(other.pos_, 0);
        ownFile_ = std::move(other.ownFile_);
        device_ = std::exchange(other.device_, nullptr);
        bytesRead_ = std::exchange(other.bytesRead_, 0);
        decoder_ = std::move(other.decoder_);
    }
    return *this;
}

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
    ownFile_ = std::move(file);
    begin(ownFile_.get());
    return {info.size() > kMaxFileBytes ? media::FileProblem::TooLong : media::FileProblem::None};
}

void FieldReader::readFrom(QIODevice& device)
{
    close();
    if (device.isReadable())
        begin(&device);
}

void FieldReader::begin(QIODevice* device)
{
    device_ = device;
    bytesRead_ = 0;
    decoder_ = cp932::Decoder();
    more();
}

void FieldReader::close()
{
    device_ = nullptr;
    ownFile_.reset();
    text_.clear();
    pos_ = 0;
}

bool FieldReader::more()
{
    while (pos_ >= text_.size()) {
        if (!device_)
            return false;
        // No bigger a buffer than the device holds: most data files are a
        // few kilobytes.
        qint64 want = qMin(kPieceSize, kMaxFileBytes - bytesRead_);
        if (const qint64 available = device_->bytesAvailable(); available > 0)
            want = qMin(want, available);
        const QByteArray piece = device_->read(want);
        bytesRead_ += piece.size();
        const bool last = piece.size() < kPieceSize || device_->atEnd() || bytesRead_ >= kMaxFileBytes;
        text_ = decoder_.decode(piece, last);
        pos_ = 0;
        if (last) {
            // Read to the end: let go of the device and close our own file at once.
            device_ = nullptr;
            ownFile_.reset();
        }
    }
    return true;
}

bool FieldReader::atEnd() const
{
    // more() runs after every step, so unread text is in text_ when any is left.
    return pos_ >= text_.size() && !device_;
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

} // namespace media
