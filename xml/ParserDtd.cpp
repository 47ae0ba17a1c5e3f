// The prolog: the XML declaration, the document type declaration and its internal subset.
#include <string>

#include "xml/CharClass.h"
#include "xml/Parser.h"
#include "xml/TreeBuilder.h"
#include "xml/Utf.h"

namespace xml::detail {

using chars::Is;

namespace {

// ASCII-only tests, used where the XML declaration admits no other letters or digits: the version
// number and the encoding name.
bool IsAsciiAlpha(uc c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(uc c) { return c >= '0' && c <= '9'; }

}  // namespace

void Parser::ParseXmlDeclaration() {
  // cur_ is at '<?xml', whose five bytes the caller has already matched; p walks the
  // pseudo-attributes and cur_ moves only once '?>' is found.
  const uc* p = cur_ + 5;
  // The declaration is ASCII: 1.1's NEL and LINE SEPARATOR are not white space here.
  auto space = [&] {
    // Returns whether any white space was consumed, so each pseudo-attribute can demand a
    // separator before it.
    const uc* s = p;
    while (p < lim_ && Is(*p, chars::kSpace)) ++p;
    return p != s;
  };
  auto eq = [&] {
    space();
    if (p >= lim_ || *p != '=') Fail(p, "expected '=' in the XML declaration");
    ++p;
    space();
  };
  auto quoted = [&](const uc*& b, const uc*& e) {
    // Scanning also stops at '<' or '>', so a missing closing quote fails inside the declaration
    // instead of running on through the document; b and e bound the value without its quotes and p
    // ends past the closing one.
    if (p >= lim_ || (*p != '"' && *p != '\'')) Fail(p, "expected a quoted value in the XML declaration");
    uc q = *p++;
    b = p;
    while (p < lim_ && *p != q && *p != '>' && *p != '<') ++p;
    if (p >= lim_ || *p != q) Fail(b, "unterminated value in the XML declaration");
    e = p++;
  };
  const uc *b, *e;
  bool sp = space();
  // The name is tested before the separator so that a declaration without a version reports that;
  // only then is the white space before it required.
  if (!StartsWith(p, "version")) Fail(p, "the XML declaration must begin with the version");
  if (!sp) Fail(p, "white space required before 'version'");
  p += 7;
  eq();
  quoted(b, e);
  // The version must be '1.' and at least one digit: '1.0' and '1.10' pass, '1.' and '1.x' fail.
  bool versionOk = e - b >= 3 && b[0] == '1' && b[1] == '.';
  for (const uc* d = b + 2; versionOk && d < e; ++d) versionOk = IsAsciiDigit(*d);
  if (!versionOk) Fail(b, "invalid XML version");
  // Any other 1.x is read by the 1.0 rules, as XML 1.0 asks of its processors.
  if (e - b == 3 && b[2] == '1') {
    // Only exactly '1.1' turns on the 1.1 character rules; '1.10' is four bytes long and stays on
    // the 1.0 rules.
    xml11_ = true;
    doc_->SetVersion(u"1.1");
  }
  sp = space();
  if (StartsWith(p, "encoding")) {
    if (!sp) Fail(p, "white space required before 'encoding'");
    p += 8;
    eq();
    quoted(b, e);
    // An encoding name is a letter followed by letters, digits, '.', '_' or '-': 'UTF-8' passes,
    // '8bit' and an empty value fail; the name is checked but not kept.
    bool ok = e > b && IsAsciiAlpha(*b);
    for (const uc* d = b + 1; ok && d < e; ++d) ok = IsAsciiAlpha(*d) || IsAsciiDigit(*d) || *d == '.' || *d == '_' || *d == '-';
    if (!ok) Fail(b, "invalid encoding name");
    sp = space();
  }
  // standalone may follow either the version or the encoding; sp, refreshed after whichever came
  // last, supplies its separator.
  if (StartsWith(p, "standalone")) {
    if (!sp) Fail(p, "white space required before 'standalone'");
    p += 10;
    eq();
    quoted(b, e);
    std::string_view v(reinterpret_cast<const char*>(b), static_cast<std::size_t>(e - b));
    if (v != "yes" && v != "no") Fail(b, "standalone must be 'yes' or 'no'");
    // standalone_ later decides whether an undeclared parameter entity reference in the internal
    // subset is an error.
    standalone_ = v == "yes";
    space();
  }
  // White space may trail the last pseudo-attribute, since each branch consumes it, but nothing
  // else may precede '?>'.
  if (!StartsWith(p, "?>")) Fail(p, "malformed XML declaration");
  cur_ = p + 2;
}

void Parser::ParseDoctype() {
  // Skips the nine bytes of '<!DOCTYPE' matched by the caller.
  const uc* p = cur_ + 9;
  RequireSpace(p, "after DOCTYPE");
  const uc* ne = RequireName(p, "in the document type declaration");
  // The interned name becomes the name of the DocumentType node appended at the end.
  std::u16string_view name = InternName(p, ne);
  p = ne;
  bool space = SkipSpace(p);
  // An external identifier is only looked for after white space; without it the next byte must
  // open the internal subset or close the declaration.
  if (space && (StartsWith(p, "SYSTEM") || StartsWith(p, "PUBLIC"))) {
    ParseExternalId(p, false);
    hasExternalSubset_ = true;  // never read
    SkipSpace(p);
  }
  if (p < lim_ && *p == '[') {
    // ParseInternalSubset reads from cur_, so the position is handed over through it and read back
    // after the closing ']'.
    cur_ = p + 1;
    ParseInternalSubset();
    p = cur_;
    SkipSpace(p);
  }
  if (p >= lim_ || *p != '>') Fail(p, "expected '>' at the end of the document type declaration");
  cur_ = p + 1;
  // The node is appended only once the whole declaration, internal subset included, has been read.
  TreeBuilder::Append(doc_->Root(), TreeBuilder::NewNode(*doc_, NodeType::DocumentType, name));
  seenDoctype_ = true;
}

void Parser::ParseExternalId(const uc*& p, bool publicIdAlone) {
  if (StartsWith(p, "SYSTEM")) {
    p += 6;
    RequireSpace(p, "after SYSTEM");
    ParseSystemLiteral(p);
  } else if (StartsWith(p, "PUBLIC")) {
    p += 6;
    RequireSpace(p, "after PUBLIC");
    ParsePubidLiteral(p);
    // Only notation declarations pass publicIdAlone, where the system literal after a public one
    // is optional; the lookahead restores p when no quote follows, so in 'PUBLIC "x" >' the caller
    // still sees the space before '>'.
    if (publicIdAlone) {
      const uc* save = p;
      if (SkipSpace(p) && p < lim_ && (*p == '"' || *p == '\''))
        ParseSystemLiteral(p);
      else
        p = save;
    } else {
      // Entity and doctype identifiers need both literals after PUBLIC, separated by white space.
      RequireSpace(p, "between the public and the system identifier");
      ParseSystemLiteral(p);
    }
  } else {
    Fail(p, "expected SYSTEM or PUBLIC");
  }
}

void Parser::ParseSystemLiteral(const uc*& p) {
  if (p >= lim_ || (*p != '"' && *p != '\'')) Fail(p, "expected a quoted system identifier");
  // The opening quote, as a one-character string, is ScanData's terminator; value_ is cleared
  // before the literal's text is scanned into it.
  const char terminator[2] = {static_cast<char>(*p), 0};
  value_.Clear();
  p = ScanData(p + 1, terminator, &value_, "system identifier") + 1;
}

void Parser::ParsePubidLiteral(const uc*& p) {
  if (p >= lim_ || (*p != '"' && *p != '\'')) Fail(p, "expected a quoted public identifier");
  // start keeps the opening quote for the error position; the characters are only checked against
  // the public-identifier class and are not stored.
  const uc* start = p;
  uc quote = *p++;
  while (p < lim_ && *p != quote) {
    if (!Is(*p, chars::kPubid)) Fail(p, "character not allowed in a public identifier");
    ++p;
  }
  if (p >= lim_) Fail(start, "unterminated public identifier");
  ++p;
}

void Parser::ParseInternalSubset() {
  while (true) {
    SkipSpace(cur_);
    // Reaching lim_ with stack_ non-empty ends the text of a pushed parameter entity, and
    // PopSource resumes what lies beneath; at the outer level it means the ']' is missing.
    if (cur_ >= lim_) {
      if (stack_.empty()) Fail(cur_, "unterminated internal subset");
      PopSource();
      continue;
    }
    uc c = *cur_;
    // ']' closes the subset only in the document's own text; a parameter entity's text must not
    // contain it.
    if (c == ']') {
      if (!stack_.empty()) Fail(cur_, "']' inside a parameter entity");
      ++cur_;
      return;
    }
    // Between declarations '%' starts a parameter entity reference; anything matching none of the
    // forms below fails.
    if (c == '%') {
      ParseDeclSepReference();
    } else if (StartsWith(cur_, "<!--")) {
      ParseComment(nullptr);
    } else if (StartsWith(cur_, "<?")) {
      ParsePI(nullptr);
    } else if (StartsWith(cur_, "<!ELEMENT")) {
      ParseElementDecl();
    } else if (StartsWith(cur_, "<!ATTLIST")) {
      ParseAttlistDecl();
    } else if (StartsWith(cur_, "<!ENTITY")) {
      ParseEntityDecl();
    } else if (StartsWith(cur_, "<!NOTATION")) {
      ParseNotationDecl();
    } else {
      Fail(cur_, "invalid markup in the internal subset");
    }
  }
}

void Parser::ParseDeclSepReference() {
  // at marks the '%' for error positions and for PushSource; the reference is '%', a name and ';'
  // with nothing between them.
  const uc* at = cur_;
  const uc* p = cur_ + 1;
  const uc* ne = ScanName(p);
  if (ne == p) Fail(at, "'%' must start a parameter entity reference");
  if (ne >= lim_ || *ne != ';') Fail(at, "parameter entity reference not terminated by ';'");
  std::string name(reinterpret_cast<const char*>(p), static_cast<std::size_t>(ne - p));
  cur_ = ne + 1;
  // hadParamRef_ is set for every well-formed reference, whether or not its entity is declared or
  // read.
  hadParamRef_ = true;
  auto it = paramEntities_.find(name);
  if (it == paramEntities_.end()) {
    // An undeclared entity fails only in a standalone document while declarations are still
    // processed; otherwise, e.g. with standalone='no', '%x;' is accepted and every later ENTITY
    // and ATTLIST declaration is parsed but not stored.
    if (standalone_ && processDeclarations_) Fail(at, "undeclared parameter entity '" + name + "'");
    processDeclarations_ = false;  // it may have declared anything: later declarations are not used
    return;
  }
  Entity* e = &it->second;
  // inUse marks an entity whose text is being read, so referring to it again, directly or through
  // another entity, fails instead of pushing without end.
  if (e->inUse) Fail(at, "recursive parameter entity reference '" + name + "'");
  if (e->external) {
    processDeclarations_ = false;  // never read, so what follows may be overridden by it
    return;
  }
  // The entity's replacement text becomes the input the ParseInternalSubset loop reads next; at
  // its end that loop pops back to cur_, already past the ';'.
  PushSource(e, at);
}

void Parser::ParseElementDecl() {
  // Skips '<!ELEMENT'; the content model is checked for well-formedness only and nothing from this
  // declaration is stored.
  const uc* p = cur_ + 9;
  RequireSpace(p, "after ELEMENT");
  p = RequireName(p, "in the element type declaration");
  RequireSpace(p, "after the element type name");
  if (StartsWith(p, "EMPTY")) {
    p += 5;
  } else if (StartsWith(p, "ANY")) {
    p += 3;
  } else if (p < lim_ && *p == '(') {
    const uc* q = p + 1;
    SkipSpace(q);
    // Mixed content: '(#PCDATA)' with an optional '*', or '(#PCDATA|a|b)*', where the final '*' is
    // required once names appear.
    if (StartsWith(q, "#PCDATA")) {
      q += 7;
      SkipSpace(q);
      if (q < lim_ && *q == ')') {
        ++q;
        if (q < lim_ && *q == '*') ++q;
      } else {
        // Each turn takes '|' and a name, or the closing ')*'; anything else, such as ',' in
        // '(#PCDATA,a)', fails.
        while (true) {
          if (q >= lim_) Fail(q, "unterminated content model");
          if (*q == '|') {
            ++q;
            SkipSpace(q);
            q = RequireName(q, "in the mixed content model");
            SkipSpace(q);
            continue;
          }
          if (*q == ')') {
            ++q;
            if (q >= lim_ || *q != '*') Fail(q, "mixed content with element names must end with ')*'");
            ++q;
            break;
          }
          Fail(q, "malformed mixed content model");
        }
      }
    } else {
      // Nested groups with an explicit stack of their separators (',' or '|', fixed by the first).
      std::vector<char> separators{0};
      // separators holds one entry per open group, 0 until its first separator fixes it;
      // wantParticle alternates between expecting a name or '(' and expecting a separator or ')'.
      bool wantParticle = true;
      while (true) {
        SkipSpace(q);
        if (q >= lim_) Fail(q, "unterminated content model");
        if (wantParticle) {
          // '(' opens a nested group that still expects a particle, so ')' right after '(' or
          // after a separator, as in '()' or '(a,)', fails on the name test.
          if (*q == '(') {
            separators.push_back(0);
            ++q;
            continue;
          }
          const uc* ne = ScanName(q);
          if (ne == q) Fail(q, "expected a name or '(' in the content model");
          q = ne;
          if (q < lim_ && (*q == '?' || *q == '*' || *q == '+')) ++q;
          wantParticle = false;
          continue;
        }
        uc c = *q;
        if (c == ')') {
          separators.pop_back();
          ++q;
          if (q < lim_ && (*q == '?' || *q == '*' || *q == '+')) ++q;
          // Popping the outermost entry ends the model: '(a,(b|c)*)' pushes ',' then '|', pops
          // twice and stops after the last ')'.
          if (separators.empty()) break;
          continue;
        }
        if (c == ',' || c == '|') {
          char& s = separators.back();
          // A group keeps its first separator: '(a,b|c)' fixes ',' and fails at '|'.
          if (s && s != static_cast<char>(c)) Fail(q, "',' and '|' mixed in one group of the content model");
          s = static_cast<char>(c);
          ++q;
          wantParticle = true;
          continue;
        }
        Fail(q, "malformed content model");
      }
    }
    p = q;
  } else {
    Fail(p, "invalid content model");
  }
  SkipSpace(p);
  if (p >= lim_ || *p != '>') Fail(p, "expected '>' at the end of the element type declaration");
  cur_ = p + 1;
}

void Parser::ParseAttlistDecl() {
  // Skips '<!ATTLIST'; the element name's bounds are kept for the declaration key built below.
  const uc* p = cur_ + 9;
  RequireSpace(p, "after ATTLIST");
  const uc* elementBegin = p;
  p = RequireName(p, "in the attribute-list declaration");
  const uc* elementEnd = p;
  while (true) {
    bool space = SkipSpace(p);
    if (p >= lim_) Fail(p, "unterminated attribute-list declaration");
    if (*p == '>') {
      ++p;
      break;
    }
    // Definitions need white space before them, but '>' may follow the last one directly.
    if (!space) Fail(p, "white space required before an attribute definition");
    const uc* attrBegin = p;
    p = RequireName(p, "for the attribute definition");
    const uc* attrEnd = p;
    RequireSpace(p, "after the attribute name");
    // tokenized stays true for every type except CDATA, enumerations and NOTATION included.
    bool tokenized = true;
    if (p < lim_ && *p == '(') {
      ++p;
      SkipSpace(p);
      // Enumeration values are name tokens, which may start with a digit, while the NOTATION list
      // below takes names.
      const uc* ne = ScanNmtoken(p);
      if (ne == p) Fail(p, "expected a name token in the enumeration");
      p = ne;
      while (true) {
        SkipSpace(p);
        if (p >= lim_) Fail(p, "unterminated enumeration");
        if (*p == ')') {
          ++p;
          break;
        }
        if (*p != '|') Fail(p, "expected '|' or ')' in the enumeration");
        ++p;
        SkipSpace(p);
        ne = ScanNmtoken(p);
        if (ne == p) Fail(p, "expected a name token in the enumeration");
        p = ne;
      }
    } else {
      // The whole name is scanned before comparing, so 'IDREFS' is not taken for 'ID'.
      const uc* te = ScanName(p);
      std::string_view type(reinterpret_cast<const char*>(p), static_cast<std::size_t>(te - p));
      if (type == "CDATA") {
        tokenized = false;
        p = te;
      } else if (type == "ID" || type == "IDREF" || type == "IDREFS" || type == "ENTITY" || type == "ENTITIES" ||
                 type == "NMTOKEN" || type == "NMTOKENS") {
        p = te;
      } else if (type == "NOTATION") {
        p = te;
        RequireSpace(p, "after NOTATION");
        if (p >= lim_ || *p != '(') Fail(p, "expected '(' after NOTATION");
        ++p;
        while (true) {
          SkipSpace(p);
          p = RequireName(p, "in the notation list");
          SkipSpace(p);
          if (p >= lim_) Fail(p, "unterminated notation list");
          if (*p == ')') {
            ++p;
            break;
          }
          if (*p != '|') Fail(p, "expected '|' or ')' in the notation list");
          ++p;
        }
      } else {
        Fail(p, "invalid attribute type");
      }
    }
    RequireSpace(p, "before the attribute default");
    if (StartsWith(p, "#REQUIRED")) {
      p += 9;
    } else if (StartsWith(p, "#IMPLIED")) {
      p += 8;
    } else {
      // Without #REQUIRED or #IMPLIED a default value follows, optionally after #FIXED and white
      // space.
      if (StartsWith(p, "#FIXED")) {
        p += 6;
        RequireSpace(p, "after #FIXED");
      }
      ParseAttValue(p, value_);  // checked like any value; defaults are not added to the tree
    }
    if (processDeclarations_) {
      // The key is the element name, a NUL and the attribute name; no name contains NUL, so 'ab'
      // with 'c' and 'a' with 'bc' stay distinct.
      std::string key(reinterpret_cast<const char*>(elementBegin), static_cast<std::size_t>(elementEnd - elementBegin));
      key.push_back('\0');
      key.append(reinterpret_cast<const char*>(attrBegin), static_cast<std::size_t>(attrEnd - attrBegin));
      // Only the first definition of an element's attribute counts: a later one, even of another
      // type, changes neither set.
      if (declaredAttributes_.insert(key).second && tokenized) tokenizedAttributes_.insert(std::move(key));
    }
  }
  cur_ = p;
}

void Parser::ParseEntityValue(const uc*& p, std::string& out) {
  // start keeps the opening quote for errors; out receives the replacement text and is emptied
  // first.
  const uc* start = p;
  const uc quote = *p++;
  out.clear();
  while (true) {
    const uc* run = p;
    while (p < lim_ && *p != quote && *p != '%' && *p != '&' && !Is(*p, chars::kDataStop)) ++p;
    // Plain runs are copied in bulk; the scan stops at the quote, '%', '&' or any byte of the
    // kDataStop class.
    out.append(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run));
    if (p >= lim_) Fail(start, "unterminated entity value");
    uc c = *p;
    if (c == quote) {
      ++p;
      return;
    }
    if (c == '%') Fail(p, "parameter entity references are not allowed inside declarations of the internal subset");
    if (c == '&') {
      if (p + 1 < lim_ && p[1] == '#') {
        // A character reference is expanded now, e.g. '&#x41;' appends 'A'.
        AppendUtf8(out, static_cast<char32_t>(ParseCharRef(p)));
      } else {
        const uc* s = p;
        ParseEntityRefName(p);  // kept as written: expanded where the entity is used
        out.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(p - s));
      }
      continue;
    }
    if (c == '\r') {
      // Line ends are normalized: '\r\n' and a lone '\r' become '\n', and in 1.1 so does '\r'
      // followed by NEL (bytes C2 85); with trusted_ set the '\r' is copied as it is and a
      // following '\n' is left to the next run.
      ++p;
      if (trusted_) {
        out.push_back('\r');
        continue;
      }
      if (p < lim_ && *p == '\n')
        ++p;
      else if (xml11_ && p + 1 < lim_ && p[0] == 0xC2 && p[1] == 0x85)
        p += 2;
      out.push_back('\n');
      continue;
    }
    // Any other stopping byte begins one UTF-8 character, decoded to be checked and then copied as
    // its original bytes; in 1.1 NEL and U+2028 become '\n' unless trusted_ is set.
    const uc* s = p;
    std::int32_t code = chars::DecodeUtf8(p, lim_);
    if (code < 0) Fail(s, "invalid UTF-8");
    if (!chars::IsLiteralChar(code, xml11_)) Fail(s, "character not allowed");
    if (xml11_ && !trusted_ && (code == 0x85 || code == 0x2028)) {
      out.push_back('\n');
      continue;
    }
    out.append(reinterpret_cast<const char*>(s), static_cast<std::size_t>(p - s));
  }
}

void Parser::ParseEntityDecl() {
  // Skips '<!ENTITY'; a '%' followed by white space makes this a parameter entity declaration.
  const uc* p = cur_ + 8;
  RequireSpace(p, "after ENTITY");
  bool parameter = false;
  if (p < lim_ && *p == '%') {
    parameter = true;
    ++p;
    RequireSpace(p, "after '%'");
  }
  const uc* nameBegin = p;
  p = RequireName(p, "in the entity declaration");
  std::string name(reinterpret_cast<const char*>(nameBegin), static_cast<std::size_t>(p - nameBegin));
  RequireSpace(p, "after the entity name");
  Entity entity;
  // A quoted value makes an internal entity; otherwise an external identifier must follow.
  if (p < lim_ && (*p == '"' || *p == '\'')) {
    ParseEntityValue(p, entity.text);
  } else {
    ParseExternalId(p, false);
    entity.external = true;
    // Only general entities may be unparsed; the lookahead restores p when no NDATA follows, so
    // white space before '>' is still skipped below.
    if (!parameter) {
      const uc* save = p;
      if (SkipSpace(p) && StartsWith(p, "NDATA")) {
        p += 5;
        RequireSpace(p, "after NDATA");
        p = RequireName(p, "after NDATA");
        entity.unparsed = true;
      } else {
        p = save;
      }
    }
  }
  SkipSpace(p);
  if (p >= lim_ || *p != '>') Fail(p, "expected '>' at the end of the entity declaration");
  cur_ = p + 1;
  // The first declaration of a name binds; later ones are ignored.
  if (processDeclarations_) (parameter ? paramEntities_ : entities_).emplace(std::move(name), std::move(entity));
}

void Parser::ParseNotationDecl() {
  // Skips '<!NOTATION'; the declaration is checked but its name and identifiers are not stored.
  const uc* p = cur_ + 10;
  RequireSpace(p, "after NOTATION");
  p = RequireName(p, "in the notation declaration");
  RequireSpace(p, "after the notation name");
  ParseExternalId(p, true);
  SkipSpace(p);
  if (p >= lim_ || *p != '>') Fail(p, "expected '>' at the end of the notation declaration");
  cur_ = p + 1;
}

}  // namespace xml::detail
