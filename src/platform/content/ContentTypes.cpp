/*
 * Lets scenes load from JSON by installing the JSON scene source.
 */
#include "platform/content/ContentTypes.h"

#include "platform/content/JsonSceneSource.h"

namespace tako {

void RegisterContentTypes() { JsonSceneSource::Install(); }

}  // namespace tako
