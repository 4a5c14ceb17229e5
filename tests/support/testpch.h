// Headers nearly every test file reads: precompiled once per test program
// where the compiler gains by it.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/testing.h>
#include <wx/graphics.h>
#include <wx/scrolbar.h>
#include <wx/menu.h>
