#pragma once
// Cities by id.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorCity.h"

TAMOR_PLAIN_LIST_RESPONSE(places_getCityById_res, TamorCity, cities)
TAMOR_REQUEST(places_getCityById_req, "places.getCityById", places_getCityById_res, cids)
