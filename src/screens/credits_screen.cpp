#include "screens/credits_screen.h"

namespace tl {

TL_REGISTER_BEHAVIOUR(CreditsScreen);

}  // namespace tl
