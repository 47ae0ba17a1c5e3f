// The node spans an edit works on, built for the current source text and DOM when they are stale.
#pragma once

#include "viewer/win/Viewer.h"

namespace quorin {

inline void EnsureSpansForEdit(TXmlViewer& viewer) {
  if (viewer.FSpansValid) return;
  viewer.FSyntaxSpans.clear();
  viewer.FNodeSpans.clear();
  BuildSourceSpans(viewer.FSource, viewer.FDoc.get(), viewer.FSyntaxSpans, viewer.FNodeSpans);
  viewer.FSpansValid = true;
}

}  // namespace quorin
