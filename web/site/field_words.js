// The what-if fields as a person types them and their messages in the fields' words.
//
// A field of one amount takes thousands separators as they are typed ("11,549",
// "1,250.50"): they are taken out before the figures read it; a comma elsewhere is
// not a separator, and the message says where one goes. A message names a term by the
// words of its field, its key (as a tract file and the command's options spell it)
// in parentheses.
'use strict';
(function (exports) {
  // The fields of one amount (the others hold lists, where a comma parts the items).
  const amountFields = new Set(['asking_rent', 'cushion', 'share_of_gross', 'land_value', 'return_rate',
                                'property_tax', 'owner_costs']);

  const grouped = /^\s*[+-]?\d{1,3}(,\d{3})+(\.\d*)?\s*$/;

  // The text of field `name` as the figures read it.
  function typedValue(name, text) {
    return amountFields.has(name) && grouped.test(text) ? text.replace(/,/g, '') : text;
  }

  const termWords = {
    land_value: 'land value', return_rate: 'return rate', property_tax: 'property tax',
    other_costs: "owner's other costs", share_of_gross: 'share of gross', owner_share: "owner's share",
    owner_cost_share: "owner's share of the costs", risk_discount: 'risk discount',
    price_sd: "prices' standard deviation", yield_sd: "yields' standard deviation",
  };
  const termKey = new RegExp(`\\b(${Object.keys(termWords).join('|')})\\b(?!=)`, 'g');

  // What a person is told of a number that does not read.
  function hintFor(text) {
    if (/[$%]/.test(text)) return 'type the number without the $ or % sign';
    if (text.includes(',')) return 'a comma goes only between thousands, as in 11,549';
    return 'type digits, such as 250 or 1,250.50';
  }

  // The message of field `name`, typed as `text`, in the fields' words.
  function errorWords(name, text, message) {
    let words = message.replace(termKey, (key) => `${termWords[key]} (${key})`);
    if (amountFields.has(name) && /is not a number/.test(message)) words += `: ${hintFor(text)}`;
    // A sentence's first word capitalised; not a term typed as key=value.
    return /^[a-z]+[ ']/.test(words) ? words.charAt(0).toUpperCase() + words.slice(1) : words;
  }

  exports.typedValue = typedValue;
  exports.errorWords = errorWords;
})(typeof module === 'object' ? module.exports : (globalThis.acrewiseFieldWords = {}));
