var searchData=
[
  ['busyerror_0',['BusyError',['../classOrvane_1_1Motion_1_1AngleAdjustment.html#aad52b0d7ce506dce07179b3692593ffba36db32f9d81cbe62d99fc9df6428c6be',1,'Orvane::Motion::AngleAdjustment::BusyError()'],['../classOrvane_1_1Motion_1_1Profile.html#ac3cec26e262d77e53f40b772eb28d1bea92deb1cee9593d2a1a0deaa2d321bfa3',1,'Orvane::Motion::Profile::BusyError()']]]
];
