#include "support/testutil.h"

#include "forms/seams.h"
#include "forms/twips.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace testutil {

SeamRecorder::SeamRecorder()
{
    forms::setBeepHook([this] { ++beeps; });
    forms::setWarningHook([this](QWidget*, const QString& title, const QString& text) {
        titles << title;
        warnings << text;
    });
}

SeamRecorder::~SeamRecorder()
{
    forms::setBeepHook({});
    forms::setWarningHook({});
}

void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

forms::Form* open(forms::ScreenId id)
{
    forms::Navigator::moveTo(id);
    flushDeletes();
    return forms::Navigator::current();
}

QList<QWidget*> visibleTopLevels()
{
    QList<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            shown << w;
    return shown;
}

QRect twipsGeometry(const QWidget* w)
{
    const QRect g = w->geometry();
    return QRect(forms::twips(g.x()), forms::twips(g.y()), forms::twips(g.width()), forms::twips(g.height()));
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center()); }

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace testutil
