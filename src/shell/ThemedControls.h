#pragma once

// The application's own controls and shared looks, drawn with the theme's
// palette: include this one header to use any of them.
#include "shell/PageHeader.h"
#include "shell/SheetFit.h"
#include "shell/ThemedLabel.h"
#include "shell/ZVButton.h"
#include "shell/ZVCard.h"
#include "shell/ZVChip.h"
#include "shell/ZVLinkButton.h"
#include "shell/ZVMenu.h"
#include "shell/ZVSpinner.h"
#include "shell/ZVSurface.h"
#include "shell/ZVSymbol.h"
#include "shell/ZVTextField.h"
