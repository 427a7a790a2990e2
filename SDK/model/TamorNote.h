#pragma once
// A note with its text and comment state.
#include "SDK/model/TamorObject.h"

class TamorNote : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNote)

public:
    TamorValue ncom;
    TamorValue nid;
    TamorValue title;
    TamorValue can_comment;
    TamorValue comment_privacy;
    TamorValue date;
    TamorValue privacy;
    TamorValue read_ncom;
    TamorValue text;
    TamorValue text_wiki;
    TamorValue uid;
};
