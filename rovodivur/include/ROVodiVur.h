// ROVodiVur: business data dictionary and message codec of a securities trading client.
// Including this header declares every exported class, record, constant and free function.
#ifndef ROVODIVUR_H
#define ROVODIVUR_H

#include "ROVodiVurExport.h"
#include "ROVodiVurFrame.h"
#include "ROVodiVurRecords.h"
#include "KzCache.h"
#include "IXArray.h"
#include "IXDict.h"
#include "ByteStream.h"
#include "Polymer.h"
#include "KzDict.h"
#include "FEM.h"
#include "ZuVezaon.h"
#include "IXCommon.h"
// The C interface over these classes, for callers of other compilers and languages.
#include "ROVodiVurC.h"

#endif  // ROVODIVUR_H
