// placeholder so the library has a source until its parts arrive
namespace tamor_sdk_placeholder {}
