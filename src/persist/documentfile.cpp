#include "persist/documentfile.h"

bool LoadDocument(TWHTMLWindow*, bool, bool) { return false; }
