/*
 * Fills a default AppOptions from argv; options not given keep their defaults.
 */
#include "app/app_options.h"

namespace app {

AppOptions ParseOptions(int argc, char** argv) {
    AppOptions o;
    ReadCommandLine(argc, argv, o);
    return o;
}

}  // namespace app
