#pragma once

#include <QString>

// Reads a data file as a stream of fields: commas and line ends separate
// fields alike, blanks before a field are skipped, and a field that begins
// with a double quote runs to the next double quote.
class FieldReader {
public:
    FieldReader() = default;

    // Reads text that is already decoded.
    static FieldReader fromText(QString text);

    // Opens a code page 932 file; false when it cannot be read.
    bool open(const QString& path);

    // True when no field is left; asked only between fields.
    bool atEnd() const;

    // The next field; an empty text at the end.
    QString readField();

private:
    QString text_;
    qsizetype pos_ = 0;
};
