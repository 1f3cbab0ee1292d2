#include "game/ui/DialogHost.h"

DialogHost* DialogHost::gDialogHost = nullptr;
