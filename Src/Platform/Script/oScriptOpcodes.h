#pragma once

#include <cstdint>

// The machine's instructions (internal to the compiler and the thread).
// An instruction word holds the opcode in its low 8 bits and an operand in
// its high 24 bits; PushInt and PushFloat take their value from the next
// word, ForNext its three further operands from the next three words.
// Stack effects are written before -> after.
enum oEScriptOp : std::uint8_t
{
    oSOP_PUSH_NULL,   // -> null
    oSOP_PUSH_INT,    // -> int (next word)
    oSOP_PUSH_FLOAT,  // -> float (next word's bits)
    oSOP_PUSH_CONST,  // -> constant[operand]
    oSOP_PUSH_THIS,   // -> this
    oSOP_GET_LOCAL,   // -> local[operand]
    oSOP_SET_LOCAL,   // v ->   (local[operand] = v)
    oSOP_GET_GLOBAL,  // -> globals[constant[operand]]
    oSOP_SET_GLOBAL,  // v ->
    oSOP_GET_DOT,     // o -> o.k (k = constant[operand])
    oSOP_SET_DOT,     // o v ->
    oSOP_GET_DOT_KEEP,// o -> o o.k (a method call's this and function)
    oSOP_GET_IND,     // o i -> o[i]
    oSOP_SET_IND,     // o i v ->
    oSOP_DUP,         // a -> a a
    oSOP_DUP2,        // a b -> a b a b
    oSOP_POP,         // a ->
    oSOP_ADD,
    oSOP_SUB,
    oSOP_MUL,
    oSOP_DIV,
    oSOP_REM,
    oSOP_BIT_OR,
    oSOP_BIT_XOR,
    oSOP_BIT_AND,
    oSOP_SHL,
    oSOP_SHR,
    oSOP_LT,
    oSOP_GT,
    oSOP_LTE,
    oSOP_GTE,
    oSOP_EQ,
    oSOP_NEQ,
    oSOP_NEG,         // a -> -a
    oSOP_NOT,         // a -> !a
    oSOP_BIT_INV,     // a -> ~a
    oSOP_JUMP,        // pc = operand
    oSOP_JUMP_FALSE,  // c ->   (jump when c is false)
    oSOP_JUMP_TRUE,   // c ->
    oSOP_CALL,        // this f a1..an -> result (n = operand)
    oSOP_RETURN,      // v -> (returns v)
    oSOP_RETURN_NULL,
    oSOP_NEW_TABLE,   // -> t
    // Hidden locals s (the table) and s+1 (the walk): answers the next entry
    // into the key local and the value local (0xFFFFFF: none), or jumps to the
    // end when there is none.
    oSOP_FOR_NEXT,    // operand s; next words: key local, value local, end
    oSOP_FOR_START,   // t ->  (local[operand] = t checked, local[operand+1] = start)
    // a -> a op k, k the int in the next word; in this order (see the thread).
    oSOP_ADD_K,
    oSOP_SUB_K,
    oSOP_LT_K,
    oSOP_GT_K,
    oSOP_LTE_K,
    oSOP_GTE_K,
    oSOP_EQ_K,
    oSOP_NEQ_K,
    oSOP_ADD_LOCAL_K, // local[operand] += k, k the int in the next word
    oSOP_COUNT,
};

constexpr std::uint32_t oSCRIPT_NO_LOCAL = 0xFFFFFFu;
constexpr std::uint32_t oSCRIPT_MAX_OPERAND = 0xFFFFFFu;
