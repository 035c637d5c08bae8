#pragma once

#include "kz/sqlpainter/exports.h"
