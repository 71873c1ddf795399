#pragma once

// The application's own controls and shared looks, drawn with the theme's
// palette: include this one header to use any of them.
#include "ui/kit/PageHeader.h"
#include "ui/kit/SheetFit.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/ZVButton.h"
#include "ui/kit/ZVCard.h"
#include "ui/kit/ZVChip.h"
#include "ui/kit/ZVDivider.h"
#include "ui/kit/ZVLinkButton.h"
#include "ui/kit/ZVMenu.h"
#include "ui/kit/ZVSpinner.h"
#include "ui/kit/ZVSurface.h"
#include "ui/kit/ZVSymbol.h"
#include "ui/kit/ZVTextField.h"

namespace zelvane {


} // namespace zelvane
