#include "media/showpicture.h"

#include "forms/seams.h"
#include "forms/twips.h"
#include "media/locator.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include <cmath>

namespace modBlendix {
namespace {

constexpr char kPictureProperty[] = "picture";

bool hasPictureProperty(const QWidget* w)
{
    return w->metaObject()->indexOfProperty(kPictureProperty) >= 0
        || w->dynamicPropertyNames().contains(kPictureProperty);
}

// Hands a picture (or none) to a control the way the control takes it.
bool setPicture(QWidget* target, const QPixmap& picture)
{
    if (hasPictureProperty(target)) {
        // The drawing area that owns the property takes its size from it.
        target->setProperty(kPictureProperty, picture);
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(target)) {
        // On a scaled display the photograph is resampled smoothly from its
        // own pixels once here, instead of enlarged pixel by pixel at each paint.
        const double ratio = label->devicePixelRatioF();
        if (ratio > 1 && !picture.isNull() && !label->hasScaledContents()) {
            QPixmap sharp = picture.scaled((picture.deviceIndependentSize() * ratio).toSize(), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
            sharp.setDevicePixelRatio(ratio);
            label->setPixmap(sharp);
            return true;
        }
        label->setPixmap(picture);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
        return true;
    }
    return false;
}

struct Loaded {
    QPixmap picture;
    QString error; // empty when it worked or when there was nothing to load
};

// Fresh from the file every time: nothing is cached. An empty path (a file
// the locator did not find) gives no picture and no error.
Loaded loadPicture(const QString& path)
{
    Loaded result;
    if (path.isEmpty())
        return result;
    // A named pipe or a device found under a picture's name would block the
    // screen or never end: only plain files (and folders, which the reader
    // refuses at once) are opened.
    const QFileInfo info(path);
    if (!info.isFile() && !info.isDir()) {
        result.error = QCoreApplication::translate("ShowPicture", "%1 is not a file").arg(info.fileName());
        return result;
    }
    QImageReader reader(path);
    // Sizes past the reader's allocation limit fail here instead of
    // exhausting memory.
    const QImage image = reader.read();
    if (image.isNull()) {
        result.error = reader.errorString();
        if (result.error.isEmpty())
            result.error = QCoreApplication::translate("ShowPicture", "Invalid picture");
        return result;
    }
    result.picture = QPixmap::fromImage(image);
    if (result.picture.isNull())
        result.error = QCoreApplication::translate("ShowPicture", "Out of memory");
    return result;
}

QString cannotShow(const QWidget* target)
{
    return QCoreApplication::translate("ShowPicture", "%1 cannot show a picture")
        .arg(target->objectName());
}

} // namespace

void ShowPicture(QWidget* target, const QString& fileName)
{
    if (!target)
        return;
    QString failure;
    auto fail = [&failure](const QString& text) {
        if (failure.isEmpty())
            failure = text;
    };

    if (!setPicture(target, QPixmap()))
        fail(cannotShow(target));

    if (!fileName.isEmpty()) {
        const QString path = FindDataFile(fileName);
        const bool scaled = target->objectName().contains(QLatin1String("image"), Qt::CaseInsensitive);
        auto* label = qobject_cast<QLabel*>(target);
        if (!scaled) {
            Loaded loaded = loadPicture(path);
            if (!loaded.error.isEmpty())
                fail(loaded.error);
            else if (!loaded.picture.isNull() && !setPicture(target, loaded.picture))
                fail(cannotShow(target));
        } else if (!label) {
            fail(cannotShow(target));
        } else {
            const QRect before = target->geometry();
            const int h = forms::twips(before.height());
            target->hide();
            label->setScaledContents(false);
            Loaded loaded = loadPicture(path);
            if (!loaded.error.isEmpty())
                fail(loaded.error);
            if (!loaded.picture.isNull()) {
                label->setPixmap(loaded.picture);
                // Unstretched, the control takes the picture's natural size.
                const QSize natural = loaded.picture.deviceIndependentSize().toSize();
                target->resize(natural);
            }
            label->setScaledContents(true);
            const double width = forms::twips(target->width());
            const double height = forms::twips(target->height());
            if (height > 0) {
                const double newWidth = h * width / height; // twips, not rounded yet
                target->setGeometry(before.x(), before.y(),
                                    int(std::lround(newWidth / forms::TwipsPerPixel)),
                                    forms::px(h));
            }
            target->show();
        }
    }

    if (!failure.isEmpty()) {
        forms::Warning(target->window(), forms::AppTitle, failure);
        DataFolder.clear();
    }
}

} // namespace modBlendix
