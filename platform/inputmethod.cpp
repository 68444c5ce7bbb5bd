#include "platform/inputmethod.h"

void activateHiraganaInput(QWidget*)
{
}
