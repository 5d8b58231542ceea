#pragma once
// The customer data module: created at start with the others; this program reads nothing from it.
class TmdCliente {};

extern TmdCliente* mdCliente;
