#pragma once

#include "media/cp932.h"
#include "media/filestatus.h"

#include <QString>

#include <memory>

class QIODevice;

namespace media {

// Reads a data file as a stream of fields: commas and line ends separate
// fields alike, blanks before a field are skipped, and a field that begins
// with a double quote runs to the next double quote.
//
// Finer points:
// - A line end is CR LF, a lone CR or a lone LF; each is one separator, so an
//   empty line is an empty field.
// - Blanks are spaces and tabs. Those before a field are skipped (never past a
//   line end); those at the end of an unquoted field are dropped too. A quoted
//   field keeps its blanks.
// - After a closing quote everything up to the next separator is dropped.
// - A quote that is never closed runs to the end of the input.
// - The separator after a field is part of that field: after the last field,
//   one comma or one line end leaves the reader at its end.
// - NUL and other control characters are ordinary characters of a field.
// - A field holds at most kMaxFieldLength characters; the rest is skipped.
// A file or other device is read in pieces, so a caller that stops early
// reads only what it used; a file the reader opened is closed when the reader
// reaches its end or is destroyed. Only the first kMaxFileBytes of a device
// are read: a data file far beyond any catalogue's size (a disk image, a file
// of zeros) costs no more than that, however often a look-up retries it.
class FieldReader {
public:
    static constexpr qsizetype kMaxFieldLength = 65536;
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    FieldReader();
    ~FieldReader();
    FieldReader(FieldReader&&) noexcept;
    FieldReader& operator=(FieldReader&&) noexcept;

    // Reads text that is already decoded.
    static FieldReader fromText(QString text);

    // Opens a code page 932 file; false with the reason when it cannot be read
    // (missing, no plain file such as a folder, a pipe or a device,
    // unreadable). TooLong counts as open: only the first kMaxFileBytes are read.
    media::FileStatus open(const QString& path);

    // Reads code page 932 text from a device open for reading, from its
    // current position on. The device stays the caller's and must outlive
    // the reading; one that cannot be read leaves the reader at its end. A
    // short read is taken as the device's end, so a device still receiving
    // (a socket, a process) is read only as far as its data has come.
    void readFrom(QIODevice& device);

    // Stops reading early (closing a file the reader opened); the reader is
    // then at its end.
    void close();

    // True when no field is left; asked only between fields.
    bool atEnd() const;

    // The next field; an empty text at the end.
    QString readField();

private:
    void begin(QIODevice* device);
    // Makes sure text_ holds an unread character unless the input is spent.
    bool more();
    // The first separator at or after `from` in text_, or text_'s end.
    qsizetype separatorFrom(qsizetype from) const;
    void skipToSeparator();
    void takeSeparator();

    QString text_;
    qsizetype pos_ = 0;
    std::unique_ptr<QIODevice> ownFile_; // the file open() opened
    QIODevice* device_ = nullptr;         // null once the input is spent
    qint64 bytesRead_ = 0;
    cp932::Decoder decoder_;
};

} // namespace media
