#include "RichMedia.h"

#include "Scrap.h"

void richmedia::insert(Scrap &scrap, QWidget *owner, int button)
{
    Q_UNUSED(scrap);
    Q_UNUSED(owner);
    Q_UNUSED(button);
}
