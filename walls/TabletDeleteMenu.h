#pragma once
// The menu moved to views/ so that the media lists below the walls can use it too.
#include "views/TabletDeleteMenu.h"
