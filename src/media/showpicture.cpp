#include "media/showpicture.h"

#include <QAbstractButton>
#include <QLabel>

namespace modBlendix {

void ShowPicture(QWidget* target, const QString& fileName)
{
    Q_UNUSED(fileName); // placeholder until the picture display lands
    if (auto* label = qobject_cast<QLabel*>(target))
        label->clear();
    else if (auto* button = qobject_cast<QAbstractButton*>(target))
        button->setIcon(QIcon());
}

} // namespace modBlendix
