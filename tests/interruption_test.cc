#include <gtest/gtest.h>

#include "tests/scratch_folder.h"
