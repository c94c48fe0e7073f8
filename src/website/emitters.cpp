/*
 * Keeps one process-wide table that maps each component kind to its emitter, plus one set of page
 * hooks. Both are filled by the registration functions on first use. SetEmitter can later swap
 * single entries.
 */
#include "website/emitters.h"

namespace {
TEmitterTable& table()
{
    static TEmitterTable t = [] {
        TEmitterTable init{};
        RegisterStaticEmitters(init);
        RegisterFormEmitters(init);
        RegisterRichTextEmitters(init);
        RegisterChartEmitters(init);
        RegisterMenuEmitters(init);
        RegisterDataEmitters(init);
        return init;
    }();
    return t;
}
}  // namespace

// A kind at or past WebObjectTypeCount gives nullptr instead of indexing the table.
TEmitter EmitterFor(TWebObjectType kind) { return kind < WebObjectTypeCount ? table()[kind] : nullptr; }

TEmitter SetEmitter(TWebObjectType kind, TEmitter emitter)
{
    TEmitter old = table()[kind];
    table()[kind] = emitter;
    return old;
}

TPageHooks& PageHooks()
{
    static TPageHooks hooks = [] {
        TPageHooks init;
        RegisterDataPageHooks(init);
        return init;
    }();
    return hooks;
}
