#pragma once

#include "advice/resultboard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

// The text a customer takes home from the kiosk in a QR code, and how much of
// it a code of a given version holds (error correction level M throughout).
namespace advice {

// Japanese goes into the code's Kanji mode as code page 932, the rest into
// byte mode as the same code page's bytes (ASCII): a reader that finds no
// character set marked takes bytes for Shift_JIS, so every reader gets the
// same text back, and a kana or kanji takes 13 bits instead of UTF-8's 24.
// UTF-8 marked by an ECI header (which libqrencode 4.1 can write) would be
// larger, and readers that skip the header would show it garbled.
// Characters the code page lacks become '?'.
struct QrSegment {
    enum class Mode { Byte, Kanji };
    Mode mode = Mode::Byte;
    QByteArray bytes;
    bool operator==(const QrSegment&) const = default;
};

QList<QrSegment> qrSegments(QStringView text);

// Bits that the segments take in a code of `version` (1..40), and the bits
// such a code holds at level M; 0 outside 1..40.
int qrBits(const QList<QrSegment>& segments, int version);
int qrDataBits(int version);

// The smallest version from 1 to largestVersion that holds the segments;
// 0 when none does.
int qrVersionFor(const QList<QrSegment>& segments, int largestVersion);

inline constexpr int QrLargestVersion = 40;
inline constexpr int QrQuietModules = 4;
// Modules across a code of `version`, without and with its quiet zone.
inline constexpr int qrModules(int version) { return 17 + 4 * version; }
inline constexpr int qrModulesWithQuietZone(int version) { return qrModules(version) + 2 * QrQuietModules; }

// The method as the screens name it in their titles.
QString methodName(Method method);
// The method in a web address: questionnaire, impression, lucky, blend.
QString methodKey(Method method);

// The whole text: the method, the bases with numbers and names, the perfumes,
// one to a line (the blend's two mixes on one line).
QString plainText(const Result& result);
// The method and the base numbers alone.
QString baseNumbersText(const Result& result);

// The template with {method}, {bases} (numbers, comma-separated) and
// {perfumes} (names, one to a line) filled in, each percent-encoded as UTF-8;
// without perfumes, {perfumes} is left empty.
QString fillTemplate(const QString& urlTemplate, const Result& result, bool withPerfumes);

struct TakeHomeText {
    QString text;
    QList<QrSegment> segments;
    int version = 0; // 0: not even the shortest form fits
};

// What goes into the code: the whole text (or address) where it fits in
// largestVersion, else the base numbers alone (the address without perfumes).
// An empty template means plain text.
TakeHomeText takeHomeText(const Result& result, const QString& urlTemplate, int largestVersion);

// Why a template cannot be used, or empty when it can: it must be an http or
// https address of printable ASCII.
QString checkTemplate(const QString& urlTemplate);

// The first brace of the template that does not open one of the
// placeholders, with what follows it up to the next closing brace ("{nope}",
// "{bases", "}"); empty where every brace belongs to a placeholder. An address
// holds no brace of its own (it would be percent-encoded), so such a brace is
// a misspelt placeholder that would reach the customer's phone unfilled.
QString unknownPlaceholder(const QString& urlTemplate);
// The placeholders a template takes, as a usage message names them.
QString placeholderNames();

// The version that the shortest form of the longest result needs: a display
// must have room for a code this large. 0 when no version holds it.
int versionNeeded(const QString& urlTemplate);

} // namespace advice
