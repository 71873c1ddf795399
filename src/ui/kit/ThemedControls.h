#pragma once

// The application's own controls and shared looks, drawn with the theme's
// palette: include this one header to use any of them.
#include "ui/kit/Button.h"
#include "ui/kit/Card.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Divider.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Menu.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/SheetFit.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Surface.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/TextField.h"
#include "ui/kit/ThemedLabel.h"

namespace zelvane {

} // namespace zelvane
