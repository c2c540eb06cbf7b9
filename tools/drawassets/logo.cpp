#include "pictures.h"

#include "carscene.h"

QImage drawLogo()
{
    return renderCarScene({100, 100}, QRectF(0, 0, 100, 100), 4);
}
