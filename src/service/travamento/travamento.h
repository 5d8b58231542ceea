#pragma once
// The handling of the handhelds' lock and remote-SQL requests. A lock holds a table, card or
// pre-sale row with an update that changes nothing, run in a pooled transaction that stays open
// until the pocket unlocks it; a remote-SQL request runs the pocket's statement inside that
// transaction. Both run on the lock thread, which holds the data module's lock (Trava) around each
// call; both leave their lines in the category logs and answer through reply files.
#include <QString>

class RequisicoesRetidas;
class TMD;

// The statement that holds a row of kind "M" (table), "C" (card) or "P" (pre-sale) of the store.
QString InstrucaoTravamento(const QString& Tipo, int Loja, int Controle);

// Handles the lock request `Arquivo` (file name) of the request folder `Pasta` (ending with "\" or
// "/"): lock, unlock or release every lock of a pocket. Failures of the database layer raise out of
// it after its trace line is written. A request that cannot be deleted is still handled, and kept
// in `retidas` (when given) so that the lock thread leaves it alone from then on.
void TratarTravamento(TMD& md, const QString& Pasta, const QString& Arquivo, RequisicoesRetidas* retidas = nullptr);

// Handles the remote-SQL request `Arquivo` of `Pasta`; `ChaveSQL` descrambles the statement. An
// empty key refuses every request with result 3. A request that cannot be deleted is not run (a
// statement must not run twice) and is kept in `retidas` (when given).
void TratarExecSQL(TMD& md, const QString& Pasta, const QString& Arquivo, const QString& ChaveSQL,
                   RequisicoesRetidas* retidas = nullptr);
