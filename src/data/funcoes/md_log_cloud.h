#pragma once
// The cloud-log data module. This system sends nothing to a cloud log: its operations do nothing,
// and its connection, transactions and queries are never used.
#include <QString>

class TMDLogCloud {
 public:
  void DataModuleCreate() {}
  void LogCloud_InseBD(int pi_NumePDV, const QString& ps_NumeIP, const QString& ps_NomeUsua,
                       const QString& ps_NomeModu, const QString& ps_DescLog);
  void LogCloud_EnviArquJson() {}
};

// The one instance.
extern TMDLogCloud MDLogCloud;
