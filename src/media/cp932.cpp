#include "media/cp932.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>

// ICU's converter maps every double-byte code as Windows does. Two things are
// mended here: a broken sequence gives U+FFFD (ICU would give U+001A, which is
// also a real character), and ICU's IBM table rotates the control codes
// 0x1A, 0x1C and 0x7F, which Windows decodes to themselves.
namespace cp932 {
namespace {

constexpr char kConverterName[] = "windows-31j";
constexpr UChar kReplacement = 0xFFFD;

void toUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                          UConverterCallbackReason reason, UErrorCode* err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close, clone: nothing to write
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, err);
}

struct ConverterDeleter {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterDeleter>;

Converter openConverter()
{
    UErrorCode err = U_ZERO_ERROR;
    Converter c(ucnv_open(kConverterName, &err));
    if (U_FAILURE(err))
        return {};
    ucnv_setToUCallBack(c.get(), toUnicodeReplacement, nullptr, nullptr, nullptr, &err);
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    return c;
}

// The three control codes as the converter decodes them; learnt once from
// the converter itself so that a table without the rotation needs no fix.
struct ControlFix {
    std::array<char16_t, 3> byConverter{};
    static constexpr std::array<char16_t, 3> truth{0x1A, 0x1C, 0x7F};
    bool needed = false;

    ControlFix()
    {
        Converter c = openConverter();
        if (!c)
            return;
        for (size_t i = 0; i < truth.size(); ++i) {
            const char byte = char(truth[i]);
            UChar out[4];
            UErrorCode err = U_ZERO_ERROR;
            const int32_t n = ucnv_toUChars(c.get(), out, 4, &byte, 1, &err);
            byConverter[i] = (U_SUCCESS(err) && n == 1) ? out[0] : truth[i];
            needed = needed || byConverter[i] != truth[i];
        }
    }

    // The converter's result for one of the three codes -> the code itself.
    void toTruth(QString& s) const
    {
        if (!needed)
            return;
        for (QChar& ch : s) {
            for (size_t i = 0; i < truth.size(); ++i) {
                if (ch.unicode() == byConverter[i]) {
                    ch = QChar(truth[i]);
                    break;
                }
            }
        }
    }

    // The code itself -> what the converter expects for it.
    void toConverter(QString& s) const
    {
        if (!needed)
            return;
        for (QChar& ch : s) {
            for (size_t i = 0; i < truth.size(); ++i) {
                if (ch.unicode() == truth[i]) {
                    ch = QChar(byConverter[i]);
                    break;
                }
            }
        }
    }
};

const ControlFix& controlFix()
{
    static const ControlFix fix;
    return fix;
}

} // namespace

struct Decoder::State {
    Converter converter = openConverter();
};

Decoder::Decoder() : state_(std::make_unique<State>()) {}
Decoder::~Decoder() = default;
Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;

void Decoder::reset()
{
    if (state_ && state_->converter)
        ucnv_resetToUnicode(state_->converter.get());
}

QString Decoder::decode(QByteArrayView piece, bool last)
{
    if (!state_ || !state_->converter) {
        // No converter: keep ASCII, mark the rest as undecodable.
        QString s;
        s.reserve(piece.size());
        for (char c : piece)
            s.append(uchar(c) < 0x80 ? QChar(uchar(c)) : QChar(kReplacement));
        return s;
    }
    UConverter* cnv = state_->converter.get();
    // Each byte gives at most one UTF-16 unit, plus a replacement for a byte
    // held from the previous piece; grown anyway should a table ever differ.
    QString out;
    qsizetype written = 0;
    const char* source = piece.data();
    const char* const sourceEnd = source + piece.size();
    qsizetype room = piece.size() + 2;
    for (;;) {
        out.resize(written + room);
        UChar* const start = reinterpret_cast<UChar*>(out.data());
        UChar* target = start + written;
        UErrorCode err = U_ZERO_ERROR;
        ucnv_toUnicode(cnv, &target, start + out.size(), &source, sourceEnd, nullptr, last, &err);
        written = target - start;
        if (err == U_BUFFER_OVERFLOW_ERROR) {
            room = 16 + (sourceEnd - source) * 2;
            continue;
        }
        if (U_FAILURE(err))
            ucnv_resetToUnicode(cnv); // start clean with the next piece
        break;
    }
    out.truncate(written);
    controlFix().toTruth(out);
    return out;
}

QString decode(QByteArrayView bytes)
{
    Decoder d;
    return d.decode(bytes, true);
}

QByteArray encode(QStringView text)
{
    Converter c = openConverter();
    if (!c)
        return text.toLatin1();
    QString fixed = text.toString();
    controlFix().toConverter(fixed);
    QByteArray out(fixed.size() * 2 + 4, Qt::Uninitialized);
    UErrorCode err = U_ZERO_ERROR;
    const int32_t n = ucnv_fromUChars(c.get(), out.data(), int32_t(out.size()),
                                      reinterpret_cast<const UChar*>(fixed.utf16()),
                                      int32_t(fixed.size()), &err);
    if (U_FAILURE(err))
        return {};
    out.truncate(n);
    return out;
}

} // namespace cp932
