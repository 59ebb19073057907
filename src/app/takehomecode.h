#pragma once

#include "app/kioskplan.h"
#include "advice/resultboard.h"
#include "advice/takehome.h"

#include <QImage>
#include <QWidget>
#include <optional>

namespace app {

class KioskWindow;

// The code's modules, one pixel each, with the quiet zone: dark on light.
// Null where libqrencode fails or would need a larger version than given.
QImage encodeQr(const QList<advice::QrSegment>& segments, int version);

// The kiosk's take-home code: in the surround beside the screens, whenever
// the result board has a result on show, a QR code of it with a caption.
// Nothing of it is kept once the result is gone.
class TakeHomeCode : public QWidget {
    Q_OBJECT
public:
    // An empty template: the code holds plain text.
    TakeHomeCode(KioskWindow* kiosk, advice::ResultBoard& board, QString urlTemplate);

    // Places the code again once the kiosk window's size, place or ratio
    // changed: beside the screen, within the part of the window that the
    // display shows.
    void layOut();

    // What the code on show holds; empty when none is on show.
    QString text() const { return isVisible() ? text_ : QString(); }
    // Where the code lies in the kiosk window, in device pixels, with its
    // quiet zone; and its module size.
    TakeHomePlace place() const { return place_; }

    static const QString Caption;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showResult(const advice::Result& result);
    void forget();
    void build();

    KioskWindow* kiosk_;
    QString template_;
    std::optional<advice::Result> result_;
    QString text_;
    QImage picture_; // at the device's pixels
    TakeHomePlace place_;
};

} // namespace app
