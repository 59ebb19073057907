#include "app/takehomecode.h"

#include "app/kiosk.h"
#include "forms/controls.h"
#include "forms/spokenname.h"
#include "forms/pixels.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <qrencode.h>

namespace app {

const QString TakeHomeCode::Caption =
    QStringLiteral("スマートフォンで読み取って、結果をお持ち帰りください\nScan to take your result home");

QImage encodeQr(const QList<advice::QrSegment>& segments, int version)
{
    if (version < 1 || version > advice::QrLargestVersion)
        return {};
    QRinput* input = QRinput_new2(version, QR_ECLEVEL_M);
    if (!input)
        return {};
    for (const advice::QrSegment& segment : segments) {
        // Japanese goes as code page 932 in the Kanji mode (see qrSegments).
        const QRencodeMode mode = segment.mode == advice::QrSegment::Mode::Kanji ? QR_MODE_KANJI : QR_MODE_8;
        if (QRinput_append(input, mode, int(segment.bytes.size()),
                           reinterpret_cast<const unsigned char*>(segment.bytes.constData()))
            != 0) {
            QRinput_free(input);
            return {};
        }
    }
    QRcode* code = QRcode_encodeInput(input);
    QRinput_free(input);
    if (!code)
        return {};
    QImage modules;
    if (code->version == version) {
        const int width = code->width;
        const int quiet = advice::QrQuietModules;
        modules = QImage(width + 2 * quiet, width + 2 * quiet, QImage::Format_Grayscale8);
        modules.fill(255);
        for (int y = 0; y < width; ++y)
            for (int x = 0; x < width; ++x)
                if (code->data[y * width + x] & 1)
                    modules.setPixel(x + quiet, y + quiet, qRgb(0, 0, 0));
    }
    QRcode_free(code);
    return modules;
}

TakeHomeCode::TakeHomeCode(KioskWindow* kiosk, advice::ResultBoard& board, QString urlTemplate)
    : QWidget(kiosk)
    , kiosk_(kiosk)
    , template_(std::move(urlTemplate))
{
    setObjectName(QStringLiteral("takeHomeCode"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A customer touches the screens, not the code: it takes no input.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A reader says the caption, and what the code holds as its description.
    setAccessibleName(forms::spokenName(Caption));
    hide();
    connect(&board, &advice::ResultBoard::shown, this, &TakeHomeCode::showResult);
    connect(&board, &advice::ResultBoard::cleared, this, &TakeHomeCode::forget);
    if (board.current())
        showResult(*board.current());
}

void TakeHomeCode::showResult(const advice::Result& result)
{
    result_ = result;
    build();
}

void TakeHomeCode::forget()
{
    result_.reset();
    text_.clear();
    setAccessibleDescription(QString());
    picture_ = QImage();
    place_ = {};
    hide();
}

void TakeHomeCode::layOut()
{
    if (result_)
        build();
}

void TakeHomeCode::build()
{
    const double ratio = kiosk_->devicePixelRatioF();
    const QRect within = kiosk_->shownPart();
    const QSize pixels(int(std::lround(within.width() * ratio)), int(std::lround(within.height() * ratio)));
    KioskFit fit;
    fit.factor = ratio;
    fit.area = within.size();
    const TakeHomeRoom room = takeHomeRoom(pixels, fit, kiosk_->screensAt());
    const advice::TakeHomeText text = advice::takeHomeText(*result_, template_, room.largestVersion);
    const QImage modules = encodeQr(text.segments, text.version);
    place_ = placeTakeHome(room, text.version);
    // No room on this display (any more), or nothing that fits: no code.
    if (modules.isNull() || place_.module == 0) {
        text_.clear();
        setAccessibleDescription(QString());
        picture_ = QImage();
        place_ = {};
        hide();
        return;
    }
    // From the shown part's corner to the window's, on a whole device pixel.
    const QPoint corner = (QPointF(within.topLeft()) * ratio).toPoint();
    place_.code.translate(corner);
    place_.caption.translate(corner);
    text_ = text.text;
    setAccessibleDescription(text_);
    picture_ = modules.scaled(modules.size() * place_.module, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    picture_.setDevicePixelRatio(ratio);
    const QRect device = place_.code.united(place_.caption);
    setGeometry(QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio).toAlignedRect());
    lower(); // beneath the screen wherever a rounded edge meets it
    show();
    update();
}

void TakeHomeCode::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), KioskWindow::Surround);
    if (picture_.isNull())
        return;
    // The code's corner on a whole device pixel of the kiosk window, each
    // module a whole number of pixels.
    const QTransform toLogical = p.deviceTransform().inverted();
    forms::drawPicture(p, toLogical.map(QPointF(place_.code.topLeft())), picture_);
    const QRectF caption(toLogical.map(QPointF(place_.caption.topLeft())),
                         QSizeF(place_.caption.size()) / devicePixelRatioF());
    p.setPen(QColor(236, 239, 244));
    p.setFont(forms::msPGothic(9));
    p.drawText(caption.adjusted(4, 6, -4, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, Caption);
}

} // namespace app
