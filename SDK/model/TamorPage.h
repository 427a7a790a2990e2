#pragma once
// A group's wiki page: its source, its HTML and who may see and edit it.
#include "SDK/model/TamorObject.h"

class TamorPage : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPage)

public:
    TamorValue created;
    TamorValue creator_id;
    TamorValue current_user_can_edit;
    TamorValue current_user_can_edit_access;
    TamorValue edited;
    TamorValue editor_id;
    TamorValue group_id;
    TamorValue parent;
    TamorValue parent2;
    TamorValue pid;
    TamorValue source;
    TamorValue title;
    TamorValue who_can_edit;
    TamorValue who_can_view;
    TamorValue html;
};
