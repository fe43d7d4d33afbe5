#pragma once

#include "orvmotion/Export.h"
