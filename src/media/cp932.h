#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>

// Code page 932 (Shift_JIS with the Windows extensions), the encoding of the
// data files.
namespace cp932 {

// A broken sequence becomes U+FFFD; nothing after it is lost.
QString decode(QByteArrayView bytes);

// For tools and tests that write data files; unmappable characters become '?'.
QByteArray encode(QStringView text);

// Decodes a stream piece by piece: a character split between two pieces is
// joined, and a lead byte left over at the end becomes U+FFFD.
class Decoder {
public:
    Decoder();
    ~Decoder();
    Decoder(Decoder&&) noexcept;
    Decoder& operator=(Decoder&&) noexcept;

    // `last` marks the final piece of the stream.
    QString decode(QByteArrayView piece, bool last);

    // Forgets a partial character held from an earlier piece.
    void reset();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace cp932
