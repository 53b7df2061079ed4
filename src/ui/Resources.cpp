/*
 * Q_INIT_RESOURCE must run outside any namespace, hence this global-scope wrapper.
 */
#include "ui/Resources.h"

#include <QtGlobal>

static void InitResourcesOutsideNamespace() {
    Q_INIT_RESOURCE(lorvane);
}

void InitLorvaneResources() {
    InitResourcesOutsideNamespace();
}
