// BarCodeAlias and BarCodeTypeFromName: the short names users type for
// the symbologies, for every front end to offer the same ones.
#include "api/descriptions.h"
#include "quillmark.h"

extern "C" QUILLMARK_API const char *WINAPI BarCodeAlias(DWORD type) { return BarAliasOf(type); }

extern "C" QUILLMARK_API const char *WINAPI BarCodeExample(DWORD type) {
    return BarExampleOf(type);
}

extern "C" QUILLMARK_API DWORD WINAPI BarCodeListed(int index) { return BarListedType(index); }

extern "C" QUILLMARK_API DWORD WINAPI BarCodeTypeFromName(const char *name) {
    return BarTypeOfName(name);
}
