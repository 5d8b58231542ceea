/*
 * Copies the current row of a ticket groups table into a TLinhaGrupoProducao, field by field. The
 * ticket then works on plain values that stay valid after the table's cursor moves on.
 */
#include "printing/tickets/linha_grupo_producao.h"

#include "data/tabelas/tabela_dados.h"

TLinhaGrupoProducao LerLinhaGrupoProducao(const TTabelaDados& t) {
  // Each field is looked up by name on every call, and integer and text columns go through these
  // two lambdas.
  const auto inteiro = [&t](const char* campo) { return t.FieldByName(QString::fromLatin1(campo)).AsInteger(); };
  const auto texto = [&t](const char* campo) { return t.FieldByName(QString::fromLatin1(campo)).AsString(); };
  TLinhaGrupoProducao r;
  r.Tipo = inteiro("Tipo");
  r.VIT_NUMLANCTO = inteiro("VIT_NUMLANCTO");
  r.VIT_NUMLANCTOPRINCIPAL = inteiro("VIT_NUMLANCTOPRINCIPAL");
  r.PRO_DESCRICAO = texto("PRO_DESCRICAO");
  r.PNI_DESCRICAO = texto("PNI_DESCRICAO");
  // The quantity is read as a float.
  r.VIT_QTDE = t.FieldByName(QStringLiteral("VIT_QTDE")).AsFloat();
  r.VIT_COMPOSTO = inteiro("VIT_COMPOSTO");
  r.VIT_COMBINADO = inteiro("VIT_COMBINADO");
  r.VIT_COMPOSTOPRINCIPAL = texto("VIT_COMPOSTOPRINCIPAL");
  r.VIT_COMPOSTOTIPO = texto("VIT_COMPOSTOTIPO");
  r.COP_CODIGO = inteiro("COP_CODIGO");
  r.VIT_QTDCOMBINACAO = inteiro("VIT_QTDCOMBINACAO");
  r.VIT_POSICAOCLI = inteiro("VIT_POSICAOCLI");
  r.VIT_ESPERAPROD = texto("VIT_ESPERAPROD");
  r.VIT_HORA = texto("VIT_HORA");
  r.VIT_OBSERVACAO = texto("VIT_OBSERVACAO");
  r.PRO_IMPRDEPTODESMEMBRARVO = texto("PRO_IMPRDEPTODESMEMBRARVO");
  r.GAR_CODIGO = inteiro("GAR_CODIGO");
  // PRV_CONTROLE and VIT_NUMLANCTOIMPRESSAO are kept as text, the latter as the group's joined
  // item numbers.
  r.PRV_CONTROLE = texto("PRV_CONTROLE");
  r.VIT_NUMLANCTOIMPRESSAO = texto("VIT_NUMLANCTOIMPRESSAO");
  // Only the date part of the stored date-time is kept.
  r.CAI_DATA = t.FieldByName(QStringLiteral("CAI_DATA")).AsDateTime().date();
  r.VEN_CONTROLE = inteiro("VEN_CONTROLE");
  r.VIT_TIPOVENDASITE = inteiro("VIT_TIPOVENDASITE");
  r.DPI_CODIGO = inteiro("DPI_CODIGO");
  return r;
}
