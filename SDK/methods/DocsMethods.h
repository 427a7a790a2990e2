#pragma once
// A member's documents: the list, deleting one, and the upload road for a new one.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorDocument.h"

TAMOR_COUNTED_LIST_RESPONSE(docs_get_res, TamorDocument, documents)
TAMOR_REQUEST(docs_get_req, "docs.get", docs_get_res, oid, offset, count)

TAMOR_SCALAR_RESPONSE(docs_delete_res)
TAMOR_REQUEST(docs_delete_req, "docs.delete", docs_delete_res, did, oid)

TAMOR_FIELDS_RESPONSE(docs_getUploadServer_res, upload_url)
TAMOR_PLAIN_REQUEST(docs_getUploadServer_req, "docs.getUploadServer", docs_getUploadServer_res)

// The saved document is the first element of the "response" array.
class docs_save_res : public TamorResponse {
public:
    std::shared_ptr<TamorDocument> document;

protected:
    void readResponse(const core::Json& r) override {
        if (r.is_array() && !r.empty() && r[0].is_object()) document = TamorDocument::initWithDictionary(r[0]);
    }
};
TAMOR_REQUEST(docs_save_req, "docs.save", docs_save_res, file)
