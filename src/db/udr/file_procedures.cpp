// The server-side file procedures of the system database, as a UDR module of the Firebird
// engine ("suirei_udr"). The system database declares them:
//
//   CREATE PROCEDURE FILEOPERATION (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024),
//                                   FILEPATH2 VARCHAR(1024))
//     RETURNS (WBOOL INTEGER) EXTERNAL NAME 'suirei_udr!fileoperation' ENGINE UDR;
//   CREATE PROCEDURE DIRECTORYTEST (MODE VARCHAR(10), FILEPATH1 VARCHAR(1024))
//     RETURNS (WBOOL INTEGER) EXTERNAL NAME 'suirei_udr!directorytest' ENGINE UDR;
//   CREATE PROCEDURE LONGTOSHORTFILENAME (LONGNAME VARCHAR(1024))
//     RETURNS (SHORTNAME VARCHAR(1024)) EXTERNAL NAME 'suirei_udr!longtoshortfilename'
//     ENGINE UDR;
//
// Each answers one row. The module tells the engine to hand every text over in UTF-8 (the
// message layout set up below), whatever the connection's character set, so paths reach the
// file system as this platform spells them. The engine finds the module in
// $(dir_plugins)/udr; scripts/install-udr links it there.
//
// Written against Interface.h alone: the helper macros of UdrCppEngine.h need Boost's
// preprocessor library, too large a dependency for three small procedures.

#include <firebird/Interface.h>
#include <ibase.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/files/file_operations.h"

namespace {

using Firebird::IExternalContext;
using Firebird::IExternalProcedure;
using Firebird::IExternalResultSet;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IRoutineMetadata;
using Firebird::ThrowStatusWrapper;

constexpr unsigned kCharsetUtf8 = 4;  // Firebird's id of UTF8
// Up to 1024 SJIS_0208 bytes grow to at most 1536 UTF-8 bytes.
constexpr unsigned kTextBytes = 2048;

// What one call answers: WBOOL (0 or 1) or a text.
struct Answer {
  int number = 0;
  std::string text;
};

using Routine = Answer (*)(const std::vector<std::string>& args);

// Where the engine puts each field of a message.
struct Layout {
  std::vector<unsigned> offset;
  std::vector<unsigned> nullOffset;
};

void Fail(ThrowStatusWrapper* status, const char* text) {
  const ISC_STATUS errors[] = {isc_arg_gds, isc_random, isc_arg_string,
                               reinterpret_cast<ISC_STATUS>(text), isc_arg_end};
  status->setErrors(errors);
  ThrowStatusWrapper::checkException(status);
}

unsigned Count(ThrowStatusWrapper* status, IMessageMetadata* metadata) {
  const unsigned count = metadata->getCount(status);
  metadata->release();
  return count;
}

void SetText(ThrowStatusWrapper* status, IMetadataBuilder* builder, unsigned index) {
  builder->setType(status, index, SQL_VARYING);
  builder->setLength(status, index, kTextBytes);
  builder->setCharSet(status, index, kCharsetUtf8);
}

Layout TakeLayout(ThrowStatusWrapper* status, IMetadataBuilder* builder) {
  IMessageMetadata* metadata = builder->getMetadata(status);
  Layout layout;
  const unsigned count = metadata->getCount(status);
  for (unsigned i = 0; i < count; ++i) {
    layout.offset.push_back(metadata->getOffset(status, i));
    layout.nullOffset.push_back(metadata->getNullOffset(status, i));
  }
  metadata->release();
  return layout;
}

class ResultSet final : public Firebird::IExternalResultSetImpl<ResultSet, ThrowStatusWrapper> {
 public:
  void dispose() override { delete this; }
  FB_BOOLEAN fetch(ThrowStatusWrapper*) override {
    const bool first = !fetched_;
    fetched_ = true;
    return first ? FB_TRUE : FB_FALSE;
  }

 private:
  bool fetched_ = false;
};

class Procedure final : public Firebird::IExternalProcedureImpl<Procedure, ThrowStatusWrapper> {
 public:
  Procedure(Routine routine, bool textAnswer, Layout in, Layout out)
      : routine_(routine), textAnswer_(textAnswer), in_(std::move(in)), out_(std::move(out)) {}

  void dispose() override { delete this; }
  void getCharSet(ThrowStatusWrapper*, IExternalContext*, char*, unsigned) override {}

  IExternalResultSet* open(ThrowStatusWrapper*, IExternalContext*, void* inMsg,
                           void* outMsg) override {
    const Answer answer = routine_(ReadInputs(static_cast<const unsigned char*>(inMsg)));
    WriteAnswer(answer, static_cast<unsigned char*>(outMsg));
    return new ResultSet;
  }

 private:
  std::vector<std::string> ReadInputs(const unsigned char* message) const {
    std::vector<std::string> args;
    for (size_t i = 0; i < in_.offset.size(); ++i) {
      ISC_SHORT isNull;
      std::memcpy(&isNull, message + in_.nullOffset[i], sizeof isNull);
      ISC_USHORT length = 0;
      if (!isNull) std::memcpy(&length, message + in_.offset[i], sizeof length);
      const auto* bytes = reinterpret_cast<const char*>(message + in_.offset[i] + sizeof length);
      args.emplace_back(isNull ? std::string() : std::string(bytes, length));
    }
    return args;
  }

  void WriteAnswer(const Answer& answer, unsigned char* message) const {
    const ISC_SHORT notNull = 0;
    std::memcpy(message + out_.nullOffset[0], &notNull, sizeof notNull);
    unsigned char* field = message + out_.offset[0];
    if (textAnswer_) {
      const auto length = static_cast<ISC_USHORT>(std::min<size_t>(answer.text.size(), kTextBytes));
      std::memcpy(field, &length, sizeof length);
      std::memcpy(field + sizeof length, answer.text.data(), length);
    } else {
      const ISC_LONG number = answer.number;
      std::memcpy(field, &number, sizeof number);
    }
  }

  Routine routine_;
  bool textAnswer_;
  Layout in_;
  Layout out_;
};

// One factory per procedure name; lives as long as the module.
class Factory final : public Firebird::IUdrProcedureFactoryImpl<Factory, ThrowStatusWrapper> {
 public:
  Factory(unsigned inputs, bool textAnswer, Routine routine)
      : inputs_(inputs), textAnswer_(textAnswer), routine_(routine) {}

  void dispose() override {}

  void setup(ThrowStatusWrapper* status, IExternalContext*, IRoutineMetadata* metadata,
             IMetadataBuilder* inBuilder, IMetadataBuilder* outBuilder) override {
    if (Count(status, metadata->getInputMetadata(status)) != inputs_ ||
        Count(status, metadata->getOutputMetadata(status)) != 1)
      Fail(status, "suirei_udr: the procedure's parameters do not match the module");
    for (unsigned i = 0; i < inputs_; ++i) SetText(status, inBuilder, i);
    if (textAnswer_) {
      SetText(status, outBuilder, 0);
    } else {
      outBuilder->setType(status, 0, SQL_LONG);
      outBuilder->setLength(status, 0, sizeof(ISC_LONG));
      outBuilder->setScale(status, 0, 0);
    }
    in_ = TakeLayout(status, inBuilder);
    out_ = TakeLayout(status, outBuilder);
  }

  IExternalProcedure* newItem(ThrowStatusWrapper*, IExternalContext*,
                              IRoutineMetadata*) override {
    return new Procedure(routine_, textAnswer_, in_, out_);
  }

 private:
  unsigned inputs_;
  bool textAnswer_;
  Routine routine_;
  Layout in_;
  Layout out_;
};

Answer FileOperationRoutine(const std::vector<std::string>& args) {
  return {suirei::db::FileOperation(args[0], args[1], args[2]) ? 1 : 0, {}};
}

Answer DirectoryTestRoutine(const std::vector<std::string>& args) {
  return {suirei::db::DirectoryTest(args[0], args[1]) ? 1 : 0, {}};
}

// This platform has no short file names: a name is its own short form.
Answer LongToShortRoutine(const std::vector<std::string>& args) { return {0, args[0]}; }

Factory fileOperation(3, false, FileOperationRoutine);
Factory directoryTest(2, false, DirectoryTestRoutine);
Factory longToShort(1, true, LongToShortRoutine);

// Tells the engine when the module has been unloaded behind its back.
class UnloadDetector {
 public:
  explicit UnloadDetector(FB_BOOLEAN* theirFlag) : theirFlag_(theirFlag) {}
  ~UnloadDetector() {
    if (!flag) *theirFlag_ = FB_TRUE;
  }
  FB_BOOLEAN flag = FB_FALSE;

 private:
  FB_BOOLEAN* theirFlag_;
};

}  // namespace

extern "C" FB_DLL_EXPORT FB_BOOLEAN* FB_UDR_PLUGIN_ENTRY_POINT(Firebird::IStatus* status,
                                                               FB_BOOLEAN* theirUnloadFlag,
                                                               Firebird::IUdrPlugin* plugin) {
  ThrowStatusWrapper wrapper(status);
  try {
    plugin->registerProcedure(&wrapper, "fileoperation", &fileOperation);
    plugin->registerProcedure(&wrapper, "directorytest", &directoryTest);
    plugin->registerProcedure(&wrapper, "longtoshortfilename", &longToShort);
  } catch (const Firebird::FbException& e) {
    status->setErrors(e.getStatus()->getErrors());
  }
  static UnloadDetector detector(theirUnloadFlag);
  return &detector.flag;
}
